// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rawinivalue.h"

#include <QFile>

// Reads the file line by line, remembering the last section header seen; the result stays none
// when the file cannot be opened or the key never appears in that section.
std::optional<QString> RawIniValue::read(const QString& filePath, const QString& section, const QString& key)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<QString> value;
    QString current;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        if (raw.endsWith('\n'))
            raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close > 0)
                current = trimmed.mid(1, close - 1).trimmed();
            continue;
        }
        if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // The first "=" splits the line and only the key side is trimmed: "password = a=b" gives
        // the value " a=b", leading blank included.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || current != section)
            continue;
        if (line.left(equals).trimmed() == key)
            value = line.mid(equals + 1);
    }
    return value;
}
