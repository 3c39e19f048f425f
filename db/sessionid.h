// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

// Which session a connection is. After a network cut the server may keep the old session, and
// the locks of its unfinished transaction, for hours; the connection opened next ends it, so that
// other tills need not wait for them. A session is known by its number and by a named lock
// (GET_LOCK) of a name made up for it: numbers start again when the server does, and a server
// started twice within a second looks the same from outside, but a named lock lives only as
// long as the session that took it.
class SessionId {
public:
    SessionId() = default;
    SessionId(qint64 id, const QString& lockName) : id_(id), lockName_(lockName) {}

    // The session of an open connection, marked with a lock of its own; an empty one when the
    // server does not say or does not give the lock.
    static SessionId mark(QSqlDatabase db);

    bool isValid() const { return id_ > 0 && !lockName_.isEmpty(); }
    qint64 id() const { return id_; }
    const QString& lockName() const { return lockName_; }

    // Ends this session over `db`, another connection to the same server, when the server
    // still holds it: when its lock is held by a session of its number (KILL: the user's own
    // sessions, or any with CONNECTION ADMIN). Nothing happens when it is gone, or when the
    // number now belongs to another session. Returns true when a session was ended.
    bool endFrom(QSqlDatabase db) const;

private:
    qint64 id_ = 0;
    QString lockName_;
};
