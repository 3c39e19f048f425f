/*
 * Reads the number a text begins with, including &H and &O integers and exponents written with D,
 * and writes numbers as short decimal text. leadingNumber strips blanks, sends the radix prefixes
 * to radixNumber and otherwise matches a leading decimal. fromDouble and fromValue share
 * trimDecimal, which drops the trailing zeros of a decimal. Text that holds no number reads as 0,
 * and a null value writes as empty.
 */
#include "toolkit/numbertext.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString withoutBlanks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Only spaces, tabs and newlines are dropped, wherever they stand, so "1 2" reads as 12.
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            result += c;
    }
    return result;
}

// &H and &O integers wrap like the 16- and 32-bit integers they stand for.
double radixNumber(const QString& digits, int base)
{
    qint64 value = 0;
    int used = 0;
    for (const QChar c : digits) {
        const int digit = c.isDigit() ? c.digitValue()
                                      : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                                             ? c.toLower().unicode() - 'a' + 10
                                             : -1);
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
        // Above 32 bits the value is returned as it stands, unwrapped.
        if (value > 0xFFFFFFFFLL)
            return static_cast<double>(value);
        ++used;
    }
    if (used == 0)
        return 0;
    // &HFFFF gives -1 and &H8000 gives -32768; &H10000 gives 65536; &HFFFFFFFF gives -1. Reading
    // stops at the first digit outside the base, and no digits give 0.
    if (value <= 0xFFFF)
        return static_cast<double>(value > 0x7FFF ? value - 0x10000 : value);
    return static_cast<double>(value > 0x7FFFFFFF ? value - 0x100000000LL : value);
}

QString trimDecimal(QString text)
{
    if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // "2.500" becomes "2.5", "3.000" becomes "3", and "-0.0" becomes "0".
    if (text == QLatin1String("-0") || text.isEmpty())
        return QStringLiteral("0");
    return text;
}

} // namespace

namespace NumberText {

double leadingNumber(const QString& text)
{
    const QString s = withoutBlanks(text);
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        if (kind == QLatin1Char('H'))
            return radixNumber(s.mid(2), 16);
        if (kind == QLatin1Char('O'))
            return radixNumber(s.mid(2), 8);
    }
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(s);
    if (!match.hasMatch())
        return 0;
    QString found = match.captured(0);
    // A D exponent reads as E, so "1d2" gives 100; "3.5kg" gives 3.5, and text that does not start
    // with a number gives 0.
    found.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    const double value = found.toDouble();
    // An overflowing value such as 1e999 reads as 0.
    return std::isfinite(value) ? value : 0;
}

QString fromDouble(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits, so 0.1 + 0.2 writes as 0.3.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // 1e+20 is written 1E+20.
        text = text.toUpper();
        return text;
    }
    return trimDecimal(text);
}

QString fromValue(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString();
        static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
        // Only plain decimals such as "12.50" are trimmed, to "12.5"; other text is returned
        // unchanged.
        return decimal.match(text).hasMatch() ? trimDecimal(text) : text;
    }
    default:
        return value.toString();
    }
}

} // namespace NumberText
