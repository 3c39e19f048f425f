// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/exportplace.h"

#include <QDir>
#include <QStandardPaths>

namespace ExportPlace {

// The documents folder is used when the platform names one that exists; otherwise the home folder.
QString folder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

// The yyyy-MM-dd form makes the files of one list sort by day. The suffix is given without its
// dot.
QString fileName(const QString& list, const QDate& day, const QString& suffix)
{
    return list + QLatin1Char('-') + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('.') + suffix;
}

QString proposedPath(const QString& list, const QDate& day, const QString& suffix)
{
    return QDir(folder()).filePath(fileName(list, day, suffix));
}

} // namespace ExportPlace
