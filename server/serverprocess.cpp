// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/serverprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QThread>

#include <csignal>

bool ServerProcess::alive(qint64 pid)
{
    // Signal 0 delivers nothing; it only tests whether the process could be signalled. A process
    // of another account fails with EPERM and so counts as not alive.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

bool ServerProcess::servesDataDir(qint64 pid, const QString& dataDir)
{
    if (pid <= 0)
        return false;
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The kernel separates the arguments with NUL bytes. The final NUL leaves an empty last
    // element, which matches nothing below.
    const QList<QByteArray> arguments = file.readAll().split('\0');
    if (arguments.isEmpty())
        return false;
    // Only the base name is compared, so /usr/sbin/mariadbd and a bare mariadbd both match.
    const QString program = QFileInfo(QFile::decodeName(arguments.first())).fileName();
    if (program != QLatin1String("mariadbd") && program != QLatin1String("mysqld"))
        return false;
    const QString wanted = QDir::cleanPath(dataDir);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString argument = QFile::decodeName(arguments.at(i));
        QString named;
        // Both --datadir=DIR and --datadir DIR are read. Cleaning both paths makes /srv/db/ equal
        // /srv/db.
        if (argument.startsWith(QLatin1String("--datadir=")))
            named = argument.mid(10);
        else if (argument == QLatin1String("--datadir") && i + 1 < arguments.size())
            named = QFile::decodeName(arguments.at(i + 1));
        if (!named.isEmpty() && QDir::cleanPath(named) == wanted)
            return true;
    }
    return false;
}

bool ServerProcess::waitForExit(qint64 pid, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Checks every 50 ms. The final check after the deadline decides, so a process that ends just
    // in time still counts as gone.
    while (alive(pid) && !deadline.hasExpired())
        QThread::msleep(50);
    return !alive(pid);
}
