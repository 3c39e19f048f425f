// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

// Who may enter the private server: only this operating-system account, recognised by the
// server from its socket with no password to keep anywhere. Folders made by earlier versions
// (root with an empty password) are closed on the next start.
class ServerAccess {
public:
    // Opens an administrative connection through the socket as the operator (or, on a folder
    // made before the operator's account existed, as root) under the given connection name.
    // Returns an empty text, or the reason in Spanish.
    static QString open(const QString& connectionName, const QString& socketPath);

    // Leaves no account that takes an empty password and makes sure the operator's account
    // exists with every right. Throws DbError.
    static void secure(QSqlDatabase db);

    // An account name or host as a quoted SQL text.
    static QString quoted(const QString& text);
};
