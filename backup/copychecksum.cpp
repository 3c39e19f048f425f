// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/copychecksum.h"

#include <QCryptographicHash>
#include <QFile>

CopyChecksum::Result CopyChecksum::verify(const QString& copy)
{
    QFile sums(sumFile(copy));
    // A copy with no sum file is Missing, kept apart from one that cannot be read or does not
    // match.
    if (!sums.exists())
        return Result::Missing;
    if (!sums.open(QIODevice::ReadOnly))
        return Result::Unreadable;
    // "<64 hex digits>  <name>": the first word is the sum.
    const QByteArray expected = sums.readLine(200).trimmed().split(' ').value(0).toLower();
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Unreadable;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file to its end; a read error gives Unreadable rather than a wrong sum.
    if (!hash.addData(&file))
        return Result::Unreadable;
    return hash.result().toHex() == expected ? Result::Matches : Result::Different;
}
