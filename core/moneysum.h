// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <stdexcept>

// A sum met a value that is no amount: it stops there rather than leave the value out.
class UnreadableAmount : public std::runtime_error {
public:
    explicit UnreadableAmount(const QString& text);
    // The value as it was met.
    const QString& text() const { return text_; }
    // What the operator is told, in Spanish.
    QString explanation() const;

private:
    QString text_;
};

// Amounts added up exactly, item after item: what a customer owes, what was paid, what was sold.
// Every screen, listing and report adds by this one rule, so that they never disagree.
class MoneySum {
public:
    // Adds an amount written as decimal text (Money::fromText); a text that is no amount throws
    // UnreadableAmount, so that a total never leaves a value out unsaid.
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
