// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// Amounts added up exactly, item after item: what a customer owes, what was paid, what was sold.
// Every screen, listing and report adds by this one rule, so that they never disagree.
class MoneySum {
public:
    // Adds an amount written as decimal text (Money::fromText); a text that is no amount adds
    // nothing.
    void add(QStringView amountText);

    // Adds an amount as the database gives it (a decimal, an integer); returns the plain decimal
    // text that was added, seen in the value itself where it holds that text, else in spare.
    QStringView addValue(const QVariant& amount, QString& spare);

    void add(Money amount) { total_ += amount; }

    Money total() const { return total_; }
    // The sum as plain decimal text; "0" before any item.
    QString text() const { return total_.text(); }

private:
    Money total_;
};
