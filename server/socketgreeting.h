// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whether a server listens on a Unix socket and speaks first to a new client, as a MariaDB
// server greets every connection.
namespace SocketGreeting {

// Connects, waits at most connectMs for the connection and greetingMs for the first bytes,
// and hangs up.
bool received(const QString& socketPath, int connectMs, int greetingMs);

} // namespace SocketGreeting
