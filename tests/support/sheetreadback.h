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

// The rows alone, each split into its cells.
inline QList<QStringList> rows(const QString& path)
{
    QList<QStringList> cells;
    for (const QString& line : lines(path)) {
        if (!line.startsWith(QLatin1Char('#')))
            cells.append(line.split(QLatin1Char('\t')));
    }
    return cells;
}

} // namespace SheetReadBack
