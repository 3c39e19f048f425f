// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/benchfolder.h"

#include <QDir>
#include <QFile>

// Creates data and config folders below the given folder and points XDG_DATA_HOME and
// XDG_CONFIG_HOME at them for everything this process resolves afterwards.
void BenchFolder::use(const QString& folder)
{
    const QString data = folder + QStringLiteral("/data");
    const QString config = folder + QStringLiteral("/config");
    QDir().mkpath(data);
    QDir().mkpath(config);
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
}
