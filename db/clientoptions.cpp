// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/clientoptions.h"

#include <QDir>

// QTemporaryFile replaces the XXXXXX with a name of its own and removes the file when this object
// is destroyed.
ClientOptions::ClientOptions(const ConnectionSettings& connection, const QString& privateSocketPath)
    : file_(QDir::tempPath() + QStringLiteral("/tarquel-XXXXXX.cnf"))
{
    // When the file cannot be created, ok_ stays false and nothing is written.
    if (!file_.open())
        return;
    QString text = QStringLiteral("[client]\n");
    // An empty setting is left out of the file, so the client falls back on its own default for
    // it.
    if (!connection.user.isEmpty())
        text += QStringLiteral("user=") + quoted(connection.user) + QLatin1Char('\n');
    if (!connection.password.isEmpty())
        text += QStringLiteral("password=") + quoted(connection.password) + QLatin1Char('\n');
    // A host wins over a socket, as in the program's own connection.
    if (!connection.host.isEmpty()) {
        text += QStringLiteral("host=") + quoted(connection.host) + QLatin1Char('\n');
        // The port is written only when positive; otherwise the client's default port applies.
        if (connection.port > 0)
            text += QStringLiteral("port=%1\n").arg(connection.port);
    } else {
        // With no socket set, privateSocketPath is used.
        const QString socket = connection.socket.isEmpty() ? privateSocketPath : connection.socket;
        text += QStringLiteral("socket=") + quoted(socket) + QLatin1Char('\n');
    }
    if (connection.tls) {
        // As the program's own connection: encrypted, the server's certificate checked.
        text += QStringLiteral("ssl\nssl-verify-server-cert\n");
        if (connection.caFile.isEmpty())
            text += QStringLiteral("ssl-capath=/etc/ssl/certs\n");
        else
            text += QStringLiteral("ssl-ca=") + quoted(connection.caFile) + QLatin1Char('\n');
        if (!connection.certFile.isEmpty())
            text += QStringLiteral("ssl-cert=") + quoted(connection.certFile) + QLatin1Char('\n');
        if (!connection.keyFile.isEmpty())
            text += QStringLiteral("ssl-key=") + quoted(connection.keyFile) + QLatin1Char('\n');
    }
    text += QStringLiteral("default-character-set=utf8mb4\n");
    // write returns -1 on failure, and the flush must succeed too; either failing leaves ok_
    // false. Closing keeps the file on disk for the tools to read.
    ok_ = file_.write(text.toUtf8()) >= 0 && file_.flush();
    file_.close();
}

QStringList ClientOptions::arguments() const
{
    return {QStringLiteral("--defaults-file=") + file_.fileName()};
}

// The backslash is doubled first; otherwise the backslashes added before quotes and control
// characters would be doubled again. For example, a"b\c becomes "a\"b\\c".
QString ClientOptions::quoted(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    v.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    v.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QLatin1Char('"') + v + QLatin1Char('"');
}
