// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/backupoutcome.h"

#include <QRegularExpression>
#include <QStringList>

const QString BackupOutcome::done = QStringLiteral("Copia de respaldo terminada");
const QString BackupOutcome::failed = QStringLiteral("La copia de respaldo falló");

QString BackupOutcome::withoutStamp(const QString& line)
{
    // Matches only a stamp at the very start, with its trailing space; a line without one comes
    // back unchanged.
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} "));
    return QString(line).remove(stamp);
}

BackupOutcome::BackupOutcome(int exitCode, bool crashed, const QByteArray& output)
{
    // The last line printed is taken as the script's closing line, where the copy went or why it
    // failed.
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString last = lines.isEmpty() ? QString() : withoutStamp(lines.last().trimmed());
    // A crash fails the run whatever the exit code.
    succeeded_ = !crashed && exitCode == 0;
    if (succeeded_) {
        message_ = last.isEmpty() ? done : done + QStringLiteral("\n\n") + last;
        return;
    }
    QString why = last;
    // With nothing printed, the reason comes from how the process ended, e.g. exit code 3 without
    // a crash gives "terminó con el código 3".
    if (why.isEmpty())
        why = crashed ? QStringLiteral("el programa de copias se detuvo sin terminar")
                      : QStringLiteral("el programa de copias terminó con el código %1 sin decir por qué").arg(exitCode);
    message_ = failed + QStringLiteral(":\n\n") + why;
}
