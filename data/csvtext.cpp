// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/csvtext.h"

#include <QSaveFile>

QString CsvText::field(const QString& text)
{
    // Only these four characters force quotes; spaces at either end do not.
    const bool quoted = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))
                        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    QString doubled = text;
    // She said "no" becomes "She said ""no""".
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString CsvText::line(const QStringList& fields)
{
    QString text;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The separator goes before every field but the first, so an empty list gives only the
        // line end.
        if (i > 0)
            text += QLatin1Char(';');
        text += field(fields.at(i));
    }
    return text + QStringLiteral("\r\n");
}

QByteArray CsvText::document(const QStringList& heading, const QList<QStringList>& rows)
{
    QString text = line(heading);
    for (const QStringList& row : rows)
        text += line(row);
    // The whole text is encoded once, with no byte order mark.
    return text.toUtf8();
}

bool CsvText::write(const QString& path, const QStringList& heading, const QList<QStringList>& rows, QString* error)
{
    // Written beside the file and put in its place at the end: a full disk leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = document(heading, rows);
    // A short write and a failed commit both end here. Without a commit, QSaveFile drops its
    // temporary file and the old file stays as it was.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
