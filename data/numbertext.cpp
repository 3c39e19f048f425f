#include "data/numbertext.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

QString withoutBlanks(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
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
        if (value > 0xFFFFFFFFLL)
            return static_cast<double>(value);
        ++used;
    }
    if (used == 0)
        return 0;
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
    if (text == QLatin1String("-0") || text.isEmpty())
        return QStringLiteral("0");
    return text;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// How far from the point the first significant digit of a number text stands, exponent
// included: 0 for 1 to 9.99, 2 for 123, -1 for 0.5. A text of zeros has none.
std::optional<long long> decimalMagnitude(QStringView number)
{
    long long wholeDigits = 0;
    long long digits = 0;
    std::optional<long long> firstSignificant;
    bool pointSeen = false;
    qsizetype i = 0;
    for (; i < number.size(); ++i) {
        const QChar c = number[i];
        if (c == QLatin1Char('.')) {
            pointSeen = true;
        } else if (c.isDigit()) {
            if (!firstSignificant && c != QLatin1Char('0'))
                firstSignificant = digits;
            ++digits;
            if (!pointSeen)
                ++wholeDigits;
        } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            break;
        }
    }
    if (!firstSignificant)
        return std::nullopt;
    long long magnitude = wholeDigits - 1 - *firstSignificant;
    if (i < number.size()) {
        // The exponent, held within bounds far beyond any double.
        long long exponent = 0;
        bool negative = false;
        for (++i; i < number.size(); ++i) {
            const QChar c = number[i];
            if (c == QLatin1Char('-'))
                negative = true;
            else if (c.isDigit())
                exponent = std::min(exponent * 10 + c.digitValue(), 1000000000LL);
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

struct Reading {
    double value = 0;
    bool overflow = false;
};

// A number text of ASCII characters: [+-]digits[.digits][e[+-]digits].
Reading readNumber(const char* first, const char* last)
{
    // from_chars takes no plus sign.
    const char* start = first != last && *first == '+' ? first + 1 : first;
    double value = 0;
    const auto [ptr, error] = std::from_chars(start, last, value);
    if (error == std::errc::result_out_of_range) {
        const std::optional<long long> magnitude =
            decimalMagnitude(QString::fromLatin1(first, static_cast<qsizetype>(last - first)));
        return {0.0, magnitude && *magnitude > 0};
    }
    if (error != std::errc() || ptr != last)
        return {};
    return {std::isfinite(value) ? value : 0.0, !std::isfinite(value)};
}

// The leading number of a text of plain ASCII, read in one pass without building strings.
// None when the text needs the general reading (a character beyond ASCII, or &H/&O).
std::optional<Reading> asciiReading(QStringView text)
{
    QVarLengthArray<char, 64> chars;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
        if (!isBlank(c))
            chars.append(static_cast<char>(c.unicode()));
    }
    const qsizetype n = chars.size();
    if (n >= 1 && chars[0] == '&')
        return std::nullopt;

    // [+-]? (digits [.] digits* | . digits) ([eEdD] [+-]? digits)?
    qsizetype i = 0;
    if (i < n && (chars[i] == '+' || chars[i] == '-'))
        ++i;
    const qsizetype mantissa = i;
    while (i < n && isAsciiDigit(chars[i]))
        ++i;
    const bool digitsBefore = i > mantissa;
    bool digitsAfter = false;
    if (i < n && chars[i] == '.') {
        qsizetype j = i + 1;
        while (j < n && isAsciiDigit(chars[j]))
            ++j;
        digitsAfter = j > i + 1;
        if (digitsAfter) {
            i = j;
        } else if (digitsBefore) {
            // "5." is 5; the point goes, so that an exponent may follow it ("5.e3").
            chars.remove(i);
        }
    }
    if (!digitsBefore && !digitsAfter)
        return Reading{};
    const qsizetype length = chars.size();
    qsizetype end = i;
    if (i < length && (chars[i] == 'e' || chars[i] == 'E' || chars[i] == 'd' || chars[i] == 'D')) {
        qsizetype j = i + 1;
        if (j < length && (chars[j] == '+' || chars[j] == '-'))
            ++j;
        const qsizetype exponentDigits = j;
        while (j < length && isAsciiDigit(chars[j]))
            ++j;
        if (j > exponentDigits) {
            chars[i] = 'e';
            end = j;
        }
    }
    return readNumber(chars.data(), chars.data() + end);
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

namespace {

Reading leadingReading(QStringView text)
{
    if (const std::optional<Reading> plain = asciiReading(text))
        return *plain;
    const QString s = withoutBlanks(text);
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        if (kind == QLatin1Char('H'))
            return {radixNumber(s.mid(2), 16)};
        if (kind == QLatin1Char('O'))
            return {radixNumber(s.mid(2), 8)};
    }
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(s);
    if (!match.hasMatch())
        return {};
    QString found = match.captured(0);
    found.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool read = false;
    const double value = found.toDouble(&read);
    if (read && std::isfinite(value))
        return {value};
    const std::optional<long long> magnitude = decimalMagnitude(found);
    return {0.0, magnitude && *magnitude > 0};
}

} // namespace

double leadingNumber(QStringView text)
{
    return leadingReading(text).value;
}

bool overflows(QStringView text)
{
    return leadingReading(text).overflow;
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

double asWritten(double value)
{
    if (!std::isfinite(value) || value == 0)
        return 0;
    // Such a number is written with its own digits, which read back as the number itself.
    if (fewDecimalsCount(value))
        return value;
    return leadingNumber(fromDouble(value));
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
