// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/csvreader.h"

#include <QFile>
#include <QStringDecoder>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unused places stay as they are.
constexpr std::array<char16_t, 32> windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Makes one QChar per byte, so the text is exactly as long as the byte array. Bytes 0x80 to 0x9F
// are looked up in the table, and every other byte keeps its own value as the character code. It
// cannot fail, which is why decode can always fall back on it.
QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code < 0xA0) ? QChar(windows1252High[code - 0x80]) : QChar(char16_t(code));
    }
    return text;
}

// True when every field trims to nothing, and also for an empty list. This is how split drops rows
// such as ";;;" or "  ; ".
bool isBlankRecord(const QStringList& fields)
{
    for (const QString& field : fields) {
        if (!field.trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

// These are the names the preview shows to the operator. The return after the switch is reached
// only for a value outside the three enumerators.
QString CsvContent::encodingName() const
{
    switch (encoding) {
    case Encoding::Utf8WithMark:
        return QStringLiteral("UTF-8 con marca (BOM)");
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return {};
}

// Any separator other than a comma or a tab is named "punto y coma", since detectSeparator gives
// only these three.
QString CsvContent::separatorName() const
{
    if (separator == QLatin1Char(','))
        return QStringLiteral("coma");
    if (separator == QLatin1Char('\t'))
        return QStringLiteral("tabulador");
    return QStringLiteral("punto y coma");
}

// The checks run in a fixed order. A leading byte-order mark decides at once, and its three bytes
// are dropped from the text. Otherwise the whole file is tried as strict UTF-8, and a single
// invalid sequence anywhere sends all of it to Windows-1252.
QString CsvReader::decode(const QByteArray& bytes, CsvContent::Encoding& encoding)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = CsvContent::Encoding::Utf8WithMark;
        return QString::fromUtf8(bytes.mid(3));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        encoding = CsvContent::Encoding::Utf8;
        return text;
    }
    encoding = CsvContent::Encoding::Windows1252;
    return fromWindows1252(bytes);
}

// For example, the first row "Precio; final",Código,Nombre counts 2 commas and 0 semicolons,
// because the quoted ";" is skipped, so the comma wins. In "a;b,c" the count is 1 each and ";"
// wins. A doubled quote flips the quoted flag twice, so the state stays as it was.
QChar CsvReader::detectSeparator(const QString& text)
{
    // Counted in the first row, outside quotes; on a tie ";" wins, then the tab.
    int semicolons = 0;
    int tabs = 0;
    int commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char('\t'))
            ++tabs;
        else if (c == QLatin1Char(','))
            ++commas;
    }
    // A comma must strictly outnumber both of the others to be chosen.
    if (commas > semicolons && commas > tabs)
        return QLatin1Char(',');
    if (tabs > semicolons)
        return QLatin1Char('\t');
    return QLatin1Char(';');
}

// A state machine over the characters. The line variable counts physical lines, including those
// inside quoted fields, so each record keeps the line it began on even when a field spans several
// lines.
QList<CsvRecord> CsvReader::split(const QString& text, QChar separator)
{
    QList<CsvRecord> records;
    CsvRecord record{1, {}};
    QString field;
    bool quoted = false;
    int line = 1;
    // Closes the pending field and keeps the record only if it is not blank. The next record
    // starts on nextLine, so rows that were dropped still advance the numbering.
    const auto endRecord = [&](int nextLine) {
        record.fields.append(field);
        field.clear();
        if (!isBlankRecord(record.fields))
            records.append(record);
        record = CsvRecord{nextLine, {}};
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote stands for one literal quote, and the second
                // quote is skipped.
                if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    // This closes the quotes. Text after the closing quote and before the
                    // separator joins the same field: "ab"c reads as abc.
                    quoted = false;
                }
            } else {
                // A CR followed by LF is counted once, on the LF. A lone CR counts as a line
                // break.
                if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))))
                    ++line;
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            // A quote opens a quoted field only at the field's start; blanks before it go.
            field.clear();
            // For example, the field   "a;b" reads as a;b, with the separator kept in the value.
            quoted = true;
        } else if (c == separator) {
            record.fields.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is consumed as one break, so it does not produce an empty record in between.
            if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord(line);
        } else {
            field += c;
        }
    }
    // Keeps a last row that has no line break after it. When the text ends in a break, both the
    // field and the record are empty here, so no extra record is made.
    if (!field.isEmpty() || !record.fields.isEmpty())
        endRecord(line);
    return records;
}

QString CsvReader::workbookRefusal()
{
    return QStringLiteral("es una planilla, no un archivo CSV. Ábrala en la planilla de cálculo y guárdela como "
                          "\"CSV\" (texto separado por punto y coma, UTF-8); luego importe ese archivo.");
}

// The separator is detected and the rows are split on the decoded text, so decoding has to come
// first.
CsvContent CsvReader::read(const QByteArray& bytes)
{
    CsvContent content;
    const QString text = decode(bytes, content.encoding);
    content.separator = detectSeparator(text);
    content.records = split(text, content.separator);
    return content;
}

// On failure, content is left as it was, and error is filled only when it is given.
bool CsvReader::readFile(const QString& path, CsvContent& content, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Workbooks are zip archives (.xlsx, .ods) or compound documents (.xls).
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0")) {
        if (error)
            *error = workbookRefusal();
        return false;
    }
    // The workbook signatures are checked on the raw bytes, before any decoding.
    content = read(bytes);
    return true;
}
