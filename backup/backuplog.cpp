// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/backuplog.h"

#include "backup/backupoutcome.h"

#include <QDir>
#include <QFile>

// Built from the home directory on each call, so it follows the account the program runs under.
QString BackupLog::path()
{
    return QDir::homePath() + QStringLiteral("/tarquel-respaldos/tarquel-respaldos.log");
}

QString BackupLog::notice(const QString& logPath, const QDate& today)
{
    QFile log(logPath);
    // A log that cannot be opened, as when no copy was ever made here, gives no notice.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // One short line a run: the end of the file holds the last one.
    if (log.size() > 64 * 1024)
        log.seek(log.size() - 64 * 1024);
    const QList<QByteArray> lines = log.readAll().split('\n');
    QString last;
    // Walks back from the end to the first nonblank line, so a trailing newline or blank lines
    // after the last run do not hide it.
    for (auto it = lines.crbegin(); it != lines.crend() && last.isEmpty(); ++it)
        last = QString::fromUtf8(it->trimmed());
    if (last.isEmpty())
        return {};
    // The first ten characters are the date part of the stamp; a line without a stamp gives an
    // invalid day, shown as an unknown date.
    const QDate day = QDate::fromString(last.left(10), QStringLiteral("yyyy-MM-dd"));
    const QString when = day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("fecha desconocida");
    const QString text = BackupOutcome::withoutStamp(last);
    // A failure is reported whatever its age.
    if (text.contains(QLatin1String("ERROR:")))
        return QStringLiteral("La última copia de respaldo, del %1, falló:\n\n%2\n\nHaga una copia con Back-Up.")
            .arg(when, text);
    // daysTo counts forward to today: a copy eight days old gives 8 > 7 and a notice, one seven
    // days old gives none; an undated line always gets the notice.
    if (!day.isValid() || day.daysTo(today) > 7)
        return QStringLiteral("La última copia de respaldo es del %1, de hace más de una semana. "
                              "Haga una copia con Back-Up.").arg(when);
    return {};
}
