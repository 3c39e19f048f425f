// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

// Which session of which server run a connection is. After a network cut the server may keep
// the old session, and the locks of its unfinished transaction, for hours; the connection
// opened next ends it, so that other tills need not wait for them.
class SessionId {
public:
    SessionId() = default;

    // The session of an open connection; an empty one when the server does not say.
    static SessionId of(QSqlDatabase db);

    bool isValid() const { return id_ > 0; }
    qint64 id() const { return id_; }

    // Ends this session over `db`, another connection to the same server, when the server
    // still holds it (KILL: the user's own sessions, or any with CONNECTION ADMIN). Nothing
    // happens when it is gone, or when the server was started again since (session numbers
    // start again too). Returns true when a session was ended.
    bool endFrom(QSqlDatabase db) const;

private:
    // The server, and the moment its present run began, to seconds.
    bool sameRun(const SessionId& other) const;

    qint64 id_ = 0;
    QString server_;
    qint64 startedAt_ = 0;
};
