// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/numbertext.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

// An exact amount, in hundred-thousandths: a price (two decimals) times a quantity (three
// decimals) is exact in them, and so is any sum of such totals. Every amount the program adds,
// compares or settles is one of these, never a binary fraction, so that the amount owed on the
// screen, in the listings and in the payment is one and the same.
struct TypedAmount;

class Money {
public:
    __extension__ typedef __int128 Units;
    static constexpr int decimals = 5;
    static constexpr Units unitsPerWhole = 100000;

    constexpr Money() = default;
    static constexpr Money fromUnits(Units units) { return Money(units); }
    constexpr Units units() const { return units_; }

    // An amount written as decimal text, as the database writes it (-12.50, 61.72500) or as the
    // program writes it (12.5, 1E+20): none for a text that is not one number, or that no
    // amount holds (beyond 10^30). Digits beyond the fifth decimal round half to even.
    static std::optional<Money> fromText(QStringView text);

    // A number as NumberText reads it, under the same limit and rounding.
    static std::optional<Money> fromDigits(const NumberText::Digits& number);

    // What the operator typed into an amount, price or quantity box: "3,75" and "3.75" alike,
    // digits and one decimal mark alone (NumberText::typedNumber).
    static struct TypedAmount fromTyped(QStringView typed, NumberText::Sign sign);

    // A price times a quantity; exact for two and three decimals, else rounded half to even.
    static Money product(Money price, Money quantity);

    // Rounded to the cent, an exact half to the even cent.
    Money roundedToCents() const;

    // Plain decimal text: "." as the point, no thousands separator, no trailing zeros (20, 12.5,
    // 0.001, -3.25, 0).
    QString text() const;

    // How many digits the whole part holds; 0 for an amount below 1 either way.
    int wholeDigits() const;

    constexpr Money operator-() const { return Money(-units_); }
    constexpr Money operator+(Money other) const { return Money(units_ + other.units_); }
    constexpr Money operator-(Money other) const { return Money(units_ - other.units_); }
    constexpr Money& operator+=(Money other)
    {
        units_ += other.units_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(Units units) : units_(units) {}

    Units units_ = 0;
};

// A number the operator typed, as Money::fromTyped reads it.
struct TypedAmount {
    enum class Kind {
        Number,
        Empty,       // nothing but blanks
        NotANumber,  // not one number: "1.234,50", "3,7,5", "abc", "12abc", "12 50", "1e3"
        TooLarge,
    };
    Kind kind = Kind::Empty;
    Money value;
    // For a text that is not a number: what was not understood, to say so.
    QString why;
};
