// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/csvtext.h"

#include "core/datetext.h"

#include <QDate>
#include <QSaveFile>

QString CsvText::field(const QString& text)
{
    const bool quoted = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))
                        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString CsvText::line(const QStringList& fields)
{
    QString text;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(';');
        text += field(fields.at(i));
    }
    return text + QStringLiteral("\r\n");
}

QString CsvText::cell(const QString& value, SheetColumn::Kind kind)
{
    switch (kind) {
    case SheetColumn::Kind::Amount:
    case SheetColumn::Kind::Number: {
        // Only a plain decimal number changes; the point is its one non-digit besides the sign.
        bool number = false;
        value.toDouble(&number);
        if (!number || value.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            return value;
        QString text = value;
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        return text;
    }
    case SheetColumn::Kind::Date: {
        const QDate day = QDate::fromString(value, Qt::ISODate);
        return day.isValid() ? DateText::shortDate(day) : value;
    }
    case SheetColumn::Kind::Text:
    case SheetColumn::Kind::Whole:
        break;
    }
    return value;
}

namespace {

// The heading and the rows, each line behind the given number of empty fields.
QString lines(const SheetTable& table, qsizetype skipped)
{
    const QStringList before(skipped, QString());
    QString text = CsvText::line(before + table.headings());
    for (const QStringList& row : table.rows) {
        QStringList cells = before;
        cells.reserve(skipped + row.size());
        for (qsizetype i = 0; i < row.size(); ++i)
            cells.append(i < table.columns.size() ? CsvText::cell(row.at(i), table.columns.at(i).kind) : row.at(i));
        text += CsvText::line(cells);
    }
    return text;
}

} // namespace

QByteArray CsvText::document(const SheetTable& table)
{
    QString text = lines(table, 0);
    // The totals come after an empty line, in columns right of the rows' own, so that a sum
    // over a column of the rows never takes them in.
    if (!table.totals.isEmpty())
        text += QStringLiteral("\r\n") + lines(table.summary(), table.columns.size());
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

bool CsvText::write(const QString& path, const SheetTable& table, QString* error)
{
    // Written beside the file and put in its place at the end: a full disk leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = document(table);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
