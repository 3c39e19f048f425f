// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A list written for a spreadsheet, read back by tests/support/readsheet.py: a workbook as
// stored, a CSV file as a spreadsheet with a Spanish locale reads it. Each cell is kind:value
// (n: number, d: ISO date, s: text); lines beginning with # say more about the file.

#include <QProcess>
#include <QStringList>
#include <QtGlobal>

namespace SheetReadBack {

inline QStringList lines(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {qEnvironmentVariable("TARQUEL_SOURCE_DIR") + QStringLiteral("/tests/support/readsheet.py"), path});
    if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        qFatal("readsheet.py failed: %s", reader.readAllStandardError().constData());
    QStringList read = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (!read.isEmpty() && read.constLast().isEmpty())
        read.removeLast();
    return read;
}

// The rows of one sheet of a workbook, each split into its cells; of the first sheet when no
// name is given, and of a CSV file all its rows.
inline QList<QStringList> rows(const QString& path, const QString& sheet = {})
{
    QList<QStringList> cells;
    int sheets = 0;
    bool inside = true;
    for (const QString& line : lines(path)) {
        if (line.startsWith(QStringLiteral("#sheet:"))) {
            ++sheets;
            inside = sheet.isEmpty() ? sheets == 1 : line.mid(7) == sheet;
        } else if (inside && !line.startsWith(QLatin1Char('#'))) {
            cells.append(line.split(QLatin1Char('\t')));
        }
    }
    return cells;
}

// The names of a workbook's sheets, in order.
inline QStringList sheets(const QString& path)
{
    QStringList names;
    for (const QString& line : lines(path)) {
        if (line.startsWith(QStringLiteral("#sheet:")))
            names.append(line.mid(7));
    }
    return names;
}

// What a spreadsheet's SUM over a column of rows gives, in cents: the numbers of that column
// below the heading row, texts and empty cells left out. Cells that are no number are listed
// in skipped.
inline qint64 columnSumInCents(const QList<QStringList>& rows, int column, QStringList* skipped = nullptr)
{
    qint64 cents = 0;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QString cell = rows.at(r).value(column);
        if (cell.startsWith(QStringLiteral("n:")))
            cents += qRound64(cell.mid(2).toDouble() * 100);
        else if (skipped && !cell.isEmpty())
            skipped->append(cell);
    }
    return cents;
}

} // namespace SheetReadBack
