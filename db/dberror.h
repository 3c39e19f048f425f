// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QSqlError;

#include <stdexcept>

// A statement or a connection the database refused: the server's error number and text.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& text);

    // A failure the program words itself, in Spanish, for the operator: shown as it is.
    static DbError propio(int number, const QString& text);

    // The server's number and text of a failed Qt SQL operation.
    static DbError from(const QSqlError& error);

    int number() const { return number_; }
    const QString& text() const { return text_; }
    // True when text() is the program's own Spanish, not the server's or the client's words.
    bool propio() const { return propio_; }

    // The client's numbers for a server out of reach.
    static constexpr int cannotConnect = 2002;
    static constexpr int serverGoneAway = 2006;
    static constexpr int lostConnection = 2013;
    static constexpr int cannotConnectTcp = 2003;
    static constexpr int unknownHost = 2005;

    // The connection went away: the answer to the statement that met it is unknown.
    bool connectionLost() const { return number_ == serverGoneAway || number_ == lostConnection; }
    // No server answered, or the connection to it went away.
    bool serverUnreachable() const
    {
        return number_ == cannotConnect || number_ == cannotConnectTcp || number_ == unknownHost || connectionLost();
    }

private:
    int number_;
    QString text_;
    bool propio_ = false;
};
