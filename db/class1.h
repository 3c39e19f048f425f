// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/sessionid.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

struct ConnectionSettings;

// Holds the program's one database connection. The name is the one the program was designed with
// (see the glossary in ARCHITECTURE.md), kept so that the screens' descriptions and the code agree.
class Class1 {
public:
    Class1() = default;
    ~Class1();
    Class1(const Class1&) = delete;
    Class1& operator=(const Class1&) = delete;

    // Opens a new connection from the settings, replacing (and closing) any earlier one; the
    // earlier one's session is ended on the server if it still holds it. Throws DbError when
    // the server cannot be reached or refuses the login.
    void Conectar();

    // The open connection; invalid before the first Conectar.
    QSqlDatabase db() const;

    // Closes the connection; the holder keeps it and Conectar may open a new one.
    void Cerrar();

    // A connection of the given name made from the settings, not yet open. Throws DbError when
    // the QMYSQL driver is missing.
    static QSqlDatabase prepare(const QString& connectionName, const ConnectionSettings& settings);
    // Opens a prepared connection, bringing back an unreachable server first when a reviver is
    // set, and sets up its session as the program needs it. Throws DbError.
    static void open(QSqlDatabase& db);

    // Brings back a server that can no longer be reached (the program's own server, when it
    // died) before the connection is tried once more. Returns false, with the reason, when it
    // cannot. Empty: an unreachable server is reported as it is.
    using Reviver = std::function<bool(QString& why)>;
    static void setReviver(Reviver reviver);

    // The session of the connection opened last.
    const SessionId& session() const { return session_; }

private:
    void release();
    // The session's character set, modes and lock wait; the encryption checked where asked for.
    static void setUp(QSqlDatabase& db);

    // The session of the connection opened last, kept after it is closed or lost.
    SessionId session_;
    QString connectionName_;
    int generation_ = 0;
};
