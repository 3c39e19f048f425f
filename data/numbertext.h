#pragma once

#include <QString>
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

// The value a number has once written as text (fromDouble) and read back (leadingNumber).
double asWritten(double value);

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
