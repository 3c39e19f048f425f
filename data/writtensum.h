#pragma once

#include "data/numbertext.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// An amount added up item after item as written text, the way the program has always added up
// what a customer owes and what was paid: after every item the sum is the value of its text.
class WrittenSum {
public:
    // Adds an amount written as plain decimal text.
    void add(QStringView amountText)
    {
        value_ = NumberText::asWritten(value_ + NumberText::leadingNumber(amountText));
    }

    // Adds an amount as the database gives it (a decimal, an integer); returns the plain decimal
    // text that was added, seen in the value itself where it holds that text, else in spare.
    QStringView addValue(const QVariant& amount, QString& spare)
    {
        const QStringView amountText = NumberText::fromValueView(amount, spare);
        add(amountText);
        return amountText;
    }

    // The sum as plain decimal text; "0" before any item.
    QString text() const { return NumberText::fromDouble(value_); }

private:
    double value_ = 0;
};
