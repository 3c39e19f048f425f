// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Tells the server, through named locks (GET_LOCK), which tills have the program open on a
// database, so that a restore can refuse while any is working. Each program holds, for as long
// as its connection lives, one of a few numbered locks of that database and a lock for every
// hexadecimal digit of its till name at its place; another session reads them back with
// IS_USED_LOCK and needs no right beyond logging in. A lock goes with its connection, so a
// till that crashed or lost its connection holds none.
class TillLocks {
public:
    // How many tills are told apart on one database.
    static constexpr int places = 32;
    // How many bytes of a till's name (UTF-8) are kept.
    static constexpr int nameBytes = 30;

    // Takes a free place on the connection for the till of the given name. Returns false when
    // every place is held or the server refused (the program works on all the same).
    static bool hold(QSqlDatabase db, const QString& database, const QString& tillName);

    // The names of the tills that hold a place on the database, other than this connection.
    // Throws DbError.
    static QStringList open(QSqlDatabase db, const QString& database);

private:
    static QString placeLock(const QString& database, int place);
    static QString digitLock(const QString& database, int place, int position, int digit);
};
