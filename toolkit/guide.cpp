// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/guide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

QString Guide::path(const QString& programDir)
{
    const QStringList candidates{programDir + QStringLiteral("/../share/tarquel/guia/index.html"),
                                 programDir + QStringLiteral("/guia/index.html")};
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    return {};
}

bool Guide::open()
{
    const QString page = path(QCoreApplication::applicationDirPath());
    if (page.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}
