// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/tilllocks.h"

#include "db/dberror.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A lock name holds at most 64 characters: the database is known by a short digest of its name.
QString prefix(const QString& database)
{
    // The first 12 hexadecimal digits of the SHA-1 digest of the database name, so every lock of
    // one database starts with a prefix of the same length, however long the name is.
    return QStringLiteral("tarquel/") +
           QString::fromLatin1(QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

// Every statement here is a SELECT that returns one row. A failed prepare or exec, or no row at
// all, throws DbError built from the query's last error.
QSqlQuery run(QSqlDatabase db, const QString& statement, const QStringList& values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw DbError::from(query.lastError());
    for (const QString& value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        throw DbError::from(query.lastError());
    return query;
}

// Builds one SELECT of count calls so that many locks are taken or read in a single round trip:
// calls("GET_LOCK", 2, ", 0") gives SELECT GET_LOCK(?, 0),GET_LOCK(?, 0).
QString calls(const char* function, qsizetype count, const char* argumentsAfter = "")
{
    QStringList list;
    for (qsizetype i = 0; i < count; ++i)
        list.append(QStringLiteral("%1(?%2)").arg(QLatin1String(function), QLatin1String(argumentsAfter)));
    return QStringLiteral("SELECT ") + list.join(QLatin1Char(','));
}

} // namespace

QString TillLocks::placeLock(const QString& database, int place)
{
    return prefix(database) + QStringLiteral("/caja%1").arg(place);
}

QString TillLocks::digitLock(const QString& database, int place, int position, int digit)
{
    return prefix(database) + QStringLiteral("/caja%1/%2/%3").arg(place).arg(position).arg(digit, 0, 16);
}

bool TillLocks::hold(QSqlDatabase db, const QString& database, const QString& tillName)
{
    try {
        for (int place = 1; place <= places; ++place) {
            // A timeout of 0 answers at once; any result but 1 means another session holds this
            // place, and the next place is tried.
            if (run(db, QStringLiteral("SELECT GET_LOCK(?, 0)"), {placeLock(database, place)}).value(0).toInt() != 1)
                continue;
            // The name is cut to nameBytes bytes and spelt in hex, with one lock for each digit at
            // its position. A name whose only byte is 0x41 takes position 0 digit 4 and position 1
            // digit 1.
            const QByteArray hex = tillName.toUtf8().left(nameBytes).toHex();
            QStringList digits;
            for (qsizetype i = 0; i < hex.size(); ++i)
                digits.append(digitLock(database, place, int(i), QByteArray(1, hex.at(i)).toInt(nullptr, 16)));
            if (!digits.isEmpty())
                run(db, calls("GET_LOCK", digits.size(), ", 0"), digits);
            return true;
        }
    } catch (const DbError&) {
    }
    return false;
}

QStringList TillLocks::open(QSqlDatabase db, const QString& database)
{
    QStringList places;
    for (int place = 1; place <= TillLocks::places; ++place)
        places.append(placeLock(database, place));
    // All place locks and this connection's own number are read in one statement; the number comes
    // last, at index places.
    QSqlQuery held = run(db, calls("IS_USED_LOCK", places.size()) + QStringLiteral(", CONNECTION_ID()"), places);
    const qint64 self = held.value(places.size()).toLongLong();
    QStringList names;
    for (int place = 1; place <= TillLocks::places; ++place) {
        const QVariant holder = held.value(place - 1);
        // A free place, or one this very connection holds, names no other till.
        if (holder.isNull() || holder.toLongLong() == self)
            continue;
        QStringList digits;
        // Every possible digit at every position (60 positions times 16 digits) is read in one
        // statement; the answer for a digit sits at position * 16 + digit.
        for (int position = 0; position < 2 * nameBytes; ++position) {
            for (int digit = 0; digit < 16; ++digit)
                digits.append(digitLock(database, place, position, digit));
        }
        QSqlQuery spelt = run(db, calls("IS_USED_LOCK", digits.size()), digits);
        QByteArray hex;
        for (int position = 0; position < 2 * nameBytes; ++position) {
            int found = -1;
            for (int digit = 0; digit < 16 && found < 0; ++digit) {
                const QVariant by = spelt.value(position * 16 + digit);
                if (!by.isNull() && by.toLongLong() == holder.toLongLong())
                    found = digit;
            }
            // The first position where the place's holder has no digit lock ends the name.
            if (found < 0)
                break;
            hex.append(QByteArray::number(found, 16));
        }
        // An odd count of digits drops its last one, so fromHex gets whole bytes: 414 is read as
        // 41.
        const QString name = QString::fromUtf8(QByteArray::fromHex(hex.left(hex.size() & ~qsizetype(1))));
        names.append(name.isEmpty() ? QStringLiteral("(sin nombre)") : name);
    }
    return names;
}
