// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings.h"

#include <QStringList>
#include <QTemporaryFile>

// A private option file ([client] section, mode 0600) for the mariadb command-line tools,
// so that the password of a configured server never travels on a command line. It lives as
// long as this object.
class ClientOptions {
public:
    // socketPath is used when the settings name neither a host nor a socket.
    ClientOptions(const ConnectionSettings& connection, const QString& privateSocketPath);

    // False when the file could not be written.
    bool ok() const { return ok_; }
    // The first arguments of every tool: --defaults-file=<this file>.
    QStringList arguments() const;

    // A value quoted as the client reads it back: \\ \" \n \r \t inside double quotes.
    static QString quoted(const QString& value);

private:
    QTemporaryFile file_;
    bool ok_ = false;
};
