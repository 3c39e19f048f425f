// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numbertext.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

QString trimDecimal(QString text)
{
    if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0") || text.isEmpty())
        return QStringLiteral("0");
    return text;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The characters of a text with its blanks passed over, as the reading rule ignores them.
class Cursor {
public:
    explicit Cursor(QStringView text) : text_(text) { skipBlanks(); }

    bool atEnd() const { return at_ >= text_.size(); }
    QChar peek() const { return atEnd() ? QChar() : text_[at_]; }
    // The character after the next one, blanks passed over.
    QChar peekSecond() const
    {
        Cursor after = *this;
        after.next();
        return after.peek();
    }
    void next()
    {
        ++at_;
        skipBlanks();
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }

    QStringView text_;
    qsizetype at_ = 0;
};

// A number as the reading rule finds it at the start of a text.
struct Scan {
    bool found = false;     // a number was read
    bool complete = false;  // nothing but blanks follows it
    bool negative = false;
    NumberText::DigitBuffer mantissa;  // the digits as written, without the point
    qsizetype wholeDigits = 0;         // how many of them stand before the point
    long long exponent = 0;            // the written exponent, held within bounds far beyond any number
    std::optional<qint64> radix;       // the value of an &H or &O integer
};

// &H and &O integers wrap like the 16- and 32-bit integers they stand for.
void scanRadix(Cursor& cursor, int base, Scan& scan)
{
    qint64 value = 0;
    int used = 0;
    for (; !cursor.atEnd(); cursor.next()) {
        const QChar c = cursor.peek().toLower();
        const int digit = isAsciiDigit(c) ? c.unicode() - '0'
                                          : (base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f')
                                                 ? c.unicode() - 'a' + 10
                                                 : -1);
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
        ++used;
        if (value > 0xFFFFFFFFLL) {
            // Beyond 32 bits the digits read so far are the number.
            scan.found = true;
            scan.radix = value;
            return;
        }
    }
    if (used == 0)
        return;
    scan.found = true;
    scan.complete = cursor.atEnd();
    if (value <= 0xFFFF)
        scan.radix = value > 0x7FFF ? value - 0x10000 : value;
    else
        scan.radix = value > 0x7FFFFFFF ? value - 0x100000000LL : value;
}

bool isDecimalMark(QChar c, NumberText::DecimalMark mark)
{
    return c == QLatin1Char('.') || (mark == NumberText::DecimalMark::PointOrComma && c == QLatin1Char(','));
}

// The one reading of the number grammar: [+-] (digits [point] digits | point digits)
// [eEdD [+-] digits], blanks anywhere, or &H/&O and an integer.
Scan scanNumber(QStringView text, NumberText::DecimalMark mark)
{
    Scan scan;
    Cursor cursor(text);
    if (cursor.peek() == QLatin1Char('&')) {
        const QChar kind = cursor.peekSecond().toUpper();
        if (kind == QLatin1Char('H') || kind == QLatin1Char('O')) {
            cursor.next();
            cursor.next();
            scanRadix(cursor, kind == QLatin1Char('H') ? 16 : 8, scan);
        }
        return scan;
    }
    if (cursor.peek() == QLatin1Char('+') || cursor.peek() == QLatin1Char('-')) {
        scan.negative = cursor.peek() == QLatin1Char('-');
        cursor.next();
    }
    for (; isAsciiDigit(cursor.peek()); cursor.next())
        scan.mantissa.append(static_cast<char>(cursor.peek().unicode()));
    scan.wholeDigits = scan.mantissa.size();
    if (isDecimalMark(cursor.peek(), mark)) {
        // "5." is 5; ".5" is a half; a point alone is no number.
        if (scan.wholeDigits > 0 || isAsciiDigit(cursor.peekSecond())) {
            cursor.next();
            for (; isAsciiDigit(cursor.peek()); cursor.next())
                scan.mantissa.append(static_cast<char>(cursor.peek().unicode()));
        }
    }
    if (scan.mantissa.isEmpty())
        return scan;
    scan.found = true;
    const QChar e = cursor.peek().toLower();
    if (e == QLatin1Char('e') || e == QLatin1Char('d')) {
        // The exponent counts only with a digit: "2e" is 2, followed by a letter.
        Cursor exponent = cursor;
        exponent.next();
        bool negative = false;
        if (exponent.peek() == QLatin1Char('+') || exponent.peek() == QLatin1Char('-')) {
            negative = exponent.peek() == QLatin1Char('-');
            exponent.next();
        }
        if (isAsciiDigit(exponent.peek())) {
            long long value = 0;
            for (; isAsciiDigit(exponent.peek()); exponent.next())
                value = std::min(value * 10 + (exponent.peek().unicode() - '0'), 1000000000LL);
            scan.exponent = negative ? -value : value;
            cursor = exponent;
        }
    }
    scan.complete = cursor.atEnd();
    return scan;
}

struct Reading {
    double value = 0;
    bool overflow = false;
};

Reading valueOf(const Scan& scan)
{
    if (scan.radix)
        return {static_cast<double>(*scan.radix)};
    if (!scan.found)
        return {};
    const auto firstSignificant = std::find_if(scan.mantissa.cbegin(), scan.mantissa.cend(),
                                               [](char c) { return c != '0'; });
    if (firstSignificant == scan.mantissa.cend())
        return {};
    // The digits as one integer with the exponent moved past the point: 12.5e1 is 125e0.
    const long long exponent = scan.exponent - (scan.mantissa.size() - scan.wholeDigits);
    QVarLengthArray<char, 96> chars;
    if (scan.negative)
        chars.append('-');
    chars.append(firstSignificant, scan.mantissa.cend() - firstSignificant);
    chars.append('e');
    char exponentText[24];
    const char* exponentEnd = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent).ptr;
    chars.append(exponentText, exponentEnd - exponentText);
    double value = 0;
    const auto [ptr, error] = std::from_chars(chars.data(), chars.data() + chars.size(), value);
    Q_UNUSED(ptr);
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
        // Too large, or too small, for a double: either reads as 0, and only the first overflows.
        const long long magnitude = exponent + (scan.mantissa.cend() - firstSignificant) - 1;
        return {0.0, magnitude > 0};
    }
    return {value};
}

// A number with at most three decimals and fifteen significant digits, such as an amount of
// money, written straight from its digits. Such a number is the nearest double to its decimal
// text, so the digits are exactly the ones the general writing gives. None for other numbers.
std::optional<int> fewDecimalsCount(double value)
{
    if (!(std::fabs(value) < 1e12))
        return std::nullopt;
    constexpr double scales[] = {1, 10, 100, 1000};
    for (int decimals = 0; decimals < 4; ++decimals) {
        if (std::nearbyint(value * scales[decimals]) / scales[decimals] == value)
            return decimals;
    }
    return std::nullopt;
}

std::optional<QString> fewDecimals(double value)
{
    if (const std::optional<int> count = fewDecimalsCount(value)) {
        const int decimals = *count;
        constexpr double scales[] = {1, 10, 100, 1000};
        const double units = std::nearbyint(value * scales[decimals]);
        const long long magnitude = static_cast<long long>(std::fabs(units));
        long long divisor = 1;
        for (int d = 0; d < decimals; ++d)
            divisor *= 10;
        char text[32];
        char* end = text;
        if (units < 0)
            *end++ = '-';
        end = std::to_chars(end, text + sizeof text, magnitude / divisor).ptr;
        if (decimals > 0) {
            *end++ = '.';
            long long fraction = magnitude % divisor;
            for (long long d = divisor / 10; d > 0; d /= 10) {
                *end++ = static_cast<char>('0' + fraction / d);
                fraction %= d;
            }
        }
        return QString::fromLatin1(text, end - text);
    }
    return std::nullopt;
}

} // namespace

namespace NumberText {

double leadingNumber(QStringView text)
{
    return valueOf(scanNumber(text, DecimalMark::Point)).value;
}

bool overflows(QStringView text)
{
    return valueOf(scanNumber(text, DecimalMark::Point)).overflow;
}

std::optional<Digits> wholeNumber(QStringView text, DecimalMark mark)
{
    Scan scan = scanNumber(text, mark);
    if (!scan.found || !scan.complete)
        return std::nullopt;
    Digits digits;
    if (scan.radix) {
        digits.negative = *scan.radix < 0;
        char chars[24];
        const qint64 magnitude = digits.negative ? -*scan.radix : *scan.radix;
        const char* end = std::to_chars(chars, chars + sizeof chars, magnitude).ptr;
        digits.digits.append(chars, end - chars);
        return digits;
    }
    digits.negative = scan.negative;
    digits.exponent = scan.exponent - (scan.mantissa.size() - scan.wholeDigits);
    digits.digits = std::move(scan.mantissa);
    return digits;
}

std::optional<Digits> typedNumber(QStringView text, Sign sign, QString* why)
{
    auto refuse = [why](const QString& reason) -> std::optional<Digits> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (begin == end)
        return refuse(QString());
    Digits number;
    qsizetype i = begin;
    if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')) {
        if (sign == Sign::Refused)
            return refuse(QStringLiteral("no lleva signo"));
        number.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qsizetype decimals = -1;  // none until the decimal mark
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            number.digits.append(static_cast<char>(c.unicode()));
            if (decimals >= 0)
                ++decimals;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (decimals >= 0)
                return refuse(QStringLiteral("lleva más de una coma o punto"));
            decimals = 0;
        } else if (isBlank(c)) {
            // Blanks between figures split the number; before a word, the word is what is wrong.
            qsizetype next = i;
            while (next < end && isBlank(text[next]))
                ++next;
            const QChar after = text[next];
            if (isAsciiDigit(after) || after == QLatin1Char(',') || after == QLatin1Char('.'))
                return refuse(QStringLiteral("lleva un espacio en medio"));
            i = next - 1;
        } else if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            return refuse(sign == Sign::Refused ? QStringLiteral("no lleva signo")
                                                : QStringLiteral("el signo va solo al principio"));
        } else {
            return refuse(QStringLiteral("\"%1\" no es una cifra").arg(c));
        }
    }
    if (number.digits.isEmpty())
        return refuse(QStringLiteral("no tiene cifras"));
    number.exponent = decimals > 0 ? -decimals : 0;
    return number;
}

QString notUnderstood(QStringView typed, const QString& why)
{
    return QStringLiteral("No se entiende \"%1\": %2. ").arg(typed.trimmed(), why);
}

QString fromDouble(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    if (std::optional<QString> plain = fewDecimals(value))
        return *std::move(plain);
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // 1e+20 is written 1E+20.
        text = text.toUpper();
        return text;
    }
    return trimDecimal(text);
}

std::optional<QStringView> plainDecimal(QStringView text)
{
    // One pass over the text: every list of articles or items reads one for each row.
    const qsizetype n = text.size();
    const QChar* chars = text.data();
    const qsizetype whole = n > 0 && chars[0] == QLatin1Char('-') ? 1 : 0;
    qsizetype point = -1;
    bool digitsAndPoint = true;
    for (qsizetype i = whole; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        if (c >= u'0' && c <= u'9')
            continue;
        if (c == u'.' && point < 0)
            point = i;
        else
            digitsAndPoint = false;
    }
    // Only -?digits.digits is a decimal to trim.
    if (!digitsAndPoint || point <= whole || point == n - 1)
        return text;
    // Trailing zeros go, and the point when nothing follows it: 12.50 is 12.5, 20.00 is 20.
    qsizetype end = text.size();
    while (text.at(end - 1) == QLatin1Char('0'))
        --end;
    if (text.at(end - 1) == QLatin1Char('.'))
        --end;
    if (end == 2 && text.startsWith(QLatin1String("-0")))
        return QStringView(u"0");
    return text.left(end);
}

QStringView fromValueView(const QVariant& value, QString& spare)
{
    if (value.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (text.isNull())
            return {};
        if (const std::optional<QStringView> plain = plainDecimal(text))
            return *plain;
    }
    spare = fromValue(value);
    return spare;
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
        if (const std::optional<QStringView> plain = plainDecimal(text))
            return plain->size() == text.size() ? text : plain->toString();
        static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
        return decimal.match(text).hasMatch() ? trimDecimal(text) : text;
    }
    default:
        return value.toString();
    }
}

} // namespace NumberText
