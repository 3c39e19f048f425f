// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/money.h"

#include <algorithm>

namespace {

using Units = Money::Units;

// The largest amount held: far beyond any total the tables can give (10^23), far within 128 bits.
constexpr int largestWholeDigits = 30;

// Divided by a power of ten, an exact half going to the even neighbour.
Units dividedHalfEven(Units value, Units divisor)
{
    const bool negative = value < 0;
    const Units magnitude = negative ? -value : value;
    Units quotient = magnitude / divisor;
    const Units remainder = magnitude % divisor;
    if (remainder * 2 > divisor || (remainder * 2 == divisor && quotient % 2 != 0))
        ++quotient;
    return negative ? -quotient : quotient;
}

// A plain decimal as the database writes it, read without building anything: -?digits[.digits]
// with at most five decimals. None for anything else, which the general reading takes.
std::optional<Units> plainUnits(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = n > 0 && text[0] == QLatin1Char('-') ? 1 : 0;
    const bool negative = i == 1;
    const qsizetype firstDigit = i;
    Units units = 0;
    for (; i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9' && i - firstDigit <= largestWholeDigits; ++i)
        units = units * 10 + (text[i].unicode() - '0');
    const qsizetype whole = i - firstDigit;
    if (whole == 0 || whole > largestWholeDigits)
        return std::nullopt;
    int decimals = 0;
    if (i < n && text[i] == QLatin1Char('.')) {
        for (++i; i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9' && decimals < Money::decimals;
             ++i, ++decimals)
            units = units * 10 + (text[i].unicode() - '0');
        if (decimals == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    for (; decimals < Money::decimals; ++decimals)
        units *= 10;
    return negative ? -units : units;
}

} // namespace

std::optional<Money> Money::fromText(QStringView text)
{
    if (const std::optional<Units> units = plainUnits(text))
        return Money(*units);
    const std::optional<NumberText::Digits> number = NumberText::wholeNumber(text, NumberText::DecimalMark::Point);
    return number ? fromDigits(*number) : std::nullopt;
}

std::optional<Money> Money::fromDigits(const NumberText::Digits& number)
{
    // Leading zeros stand for nothing.
    const auto first = std::find_if(number.digits.cbegin(), number.digits.cend(), [](char c) { return c != '0'; });
    const qsizetype count = number.digits.cend() - first;
    if (count == 0)
        return Money();
    // Where the last digit stands in units: 12.5 is 125 at -1, that is 12500 units.
    const long long shift = number.exponent + decimals;
    // Digits of the whole part beyond the limit: refused before anything is multiplied.
    if (count + shift > largestWholeDigits + decimals)
        return std::nullopt;
    Units units = 0;
    if (shift >= 0) {
        for (auto digit = first; digit != number.digits.cend(); ++digit)
            units = units * 10 + (*digit - '0');
        for (long long s = 0; s < shift; ++s)
            units *= 10;
    } else {
        // The digits below a unit go, an exact half to the even unit.
        const qsizetype kept = std::max<long long>(0, count + shift);
        for (qsizetype d = 0; d < kept; ++d)
            units = units * 10 + (first[d] - '0');
        if (kept < count && count + shift >= 0) {
            const int firstDropped = first[kept] - '0';
            const bool restNonZero = std::any_of(first + kept + 1, number.digits.cend(), [](char c) { return c != '0'; });
            if (firstDropped > 5 || (firstDropped == 5 && (restNonZero || units % 2 != 0)))
                ++units;
        }
    }
    return Money(number.negative ? -units : units);
}

TypedAmount Money::fromTyped(QStringView typed, NumberText::Sign sign)
{
    QString why;
    const std::optional<NumberText::Digits> number = NumberText::typedNumber(typed, sign, &why);
    if (!number)
        return {why.isEmpty() ? TypedAmount::Kind::Empty : TypedAmount::Kind::NotANumber, {}, why};
    const std::optional<Money> value = fromDigits(*number);
    if (!value)
        return {TypedAmount::Kind::TooLarge, {}, {}};
    return {TypedAmount::Kind::Number, *value, {}};
}

Money Money::product(Money price, Money quantity)
{
    return Money(dividedHalfEven(price.units_ * quantity.units_, unitsPerWhole));
}

Money Money::roundedToCents() const
{
    constexpr Units perCent = unitsPerWhole / 100;
    return Money(dividedHalfEven(units_, perCent) * perCent);
}

QString Money::text() const
{
    const bool negative = units_ < 0;
    Units magnitude = negative ? -units_ : units_;
    // Digits from the last decimal up, the decimals' trailing zeros left out.
    char reversed[64];
    int n = 0;
    bool significant = false;
    for (int d = 0; d < decimals; ++d) {
        const int digit = static_cast<int>(magnitude % 10);
        magnitude /= 10;
        significant = significant || digit != 0;
        if (significant)
            reversed[n++] = static_cast<char>('0' + digit);
    }
    if (significant)
        reversed[n++] = '.';
    do {
        reversed[n++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        reversed[n++] = '-';
    std::reverse(reversed, reversed + n);
    return QString::fromLatin1(reversed, n);
}

int Money::wholeDigits() const
{
    Units whole = (units_ < 0 ? -units_ : units_) / unitsPerWhole;
    int digits = 0;
    for (; whole != 0; whole /= 10)
        ++digits;
    return digits;
}
