// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <optional>

// How the program reads numbers typed by the operator and writes numbers as text.
namespace NumberText {

// The leading number of a text: blanks, tabs and line feeds anywhere are ignored; an optional
// sign, digits, "." and an exponent are read from the start until a character cannot continue
// the number; &H and &O introduce hexadecimal and octal integers; no number gives 0.
// A comma is not a decimal point: "12,50" reads as 12.
double leadingNumber(QStringView text);

// Whether the text's leading number is written out but too large for a double ("1e400", four
// hundred nines): leadingNumber reads such a text as 0.
bool overflows(QStringView text);

// Plain decimal text: "." as the point, no thousands separator, no trailing zeros, at most
// 15 significant digits (20, 12.5, 0).
QString fromDouble(double value);

// Which characters mark the decimals. The operator's money and quantity boxes take a comma too,
// as it is written in Spanish; every other number reads "." alone.
enum class DecimalMark { Point, PointOrComma };

using DigitBuffer = QVarLengthArray<char, 40>;

// A number reduced to its digits: the value is the digits, as one integer, times ten to the
// exponent (12.50 is 1250 and -2).
struct Digits {
    bool negative = false;
    DigitBuffer digits;  // ASCII digits, as written
    long long exponent = 0;
};

// The number a whole text is, by the same grammar as leadingNumber (blanks ignored, exponent,
// &H and &O): none for a text without a number or with anything after it ("1.234,50", "3,7,5",
// "12abc", "").
std::optional<Digits> wholeNumber(QStringView text, DecimalMark mark);

// Whether a typed number may carry a sign: a price may be negative, an amount paid or a
// quantity may not.
enum class Sign { Refused, Allowed };

// A number as the operator types it into an amount, price or quantity box: digits with at most
// one decimal mark ("," or "."), and where the sign is allowed a "-" or "+" before them; blanks
// around the number are left aside. Nothing else is read: not "12 50", "0x1A", "&H1A", "1e3",
// "1.234,50". None then, with what was not understood in why (Spanish, to follow a colon);
// none for a text of blanks alone, with why empty.
std::optional<Digits> typedNumber(QStringView text, Sign sign, QString* why = nullptr);

// The start of a refusal of a typed number: the text and what was not understood in it
// ("No se entiende "12 50": lleva un espacio en medio. "), for the rule to follow.
QString notUnderstood(QStringView typed, const QString& why);

// An ASCII text seen as plain decimal text: a decimal as the database writes it (-12.50, 20.00)
// without its trailing zeros (-12.5, 20); any other ASCII text as it is. None for a text with
// a character beyond ASCII, which fromValue judges.
std::optional<QStringView> plainDecimal(QStringView text);

// fromValue seen without a copy where the value already holds that text (a decimal as the
// database writes it); otherwise written into spare and seen there.
QStringView fromValueView(const QVariant& value, QString& spare);

// A value as the database gives it (an exact decimal text, an integer, a text) written as
// plain decimal text when it is a number, otherwise as its text; NULL gives "".
QString fromValue(const QVariant& value);

} // namespace NumberText
