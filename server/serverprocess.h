// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Finds out whether a process number (from a pid file that may be stale) is the database
// server of one particular data folder, so that no other process is ever signalled.
class ServerProcess {
public:
    static bool alive(qint64 pid);

    // True when the process runs mariadbd (or mysqld) with this data folder on its command line.
    static bool servesDataDir(qint64 pid, const QString& dataDir);

    // Waits (blocking) until the process is gone; false when it is still there at the end.
    static bool waitForExit(qint64 pid, int timeoutMs);
};
