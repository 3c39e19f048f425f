#pragma once

#include "data/numbertext.h"

#include <QString>
#include <QStringView>

// An amount added up item after item as written text, the way the program has always added up
// what a customer owes and what was paid: after every item the sum is the value of its text.
class WrittenSum {
public:
    // Adds an amount written as plain decimal text.
    void add(QStringView amountText)
    {
        value_ = NumberText::asWritten(value_ + NumberText::leadingNumber(amountText));
    }

    // The sum as plain decimal text; "0" before any item.
    QString text() const { return NumberText::fromDouble(value_); }

private:
    double value_ = 0;
};
