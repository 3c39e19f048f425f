// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The private server's folder: kept private to this account, and checked so that a start
// that cannot work says why in the operator's words.
class ServerFolder {
public:
    // Creates the folder if missing and closes it to every other account (0700). Returns
    // an empty text, or what went wrong in Spanish.
    static QString makePrivate(const QString& folder);

    // Writes and removes a small file in the folder. Returns an empty text, or in Spanish
    // why the folder cannot be written (no right, read-only, disk full).
    static QString checkWritable(const QString& folder);

    // True when the disk holding the folder has almost no room left.
    static bool diskNearlyFull(const QString& folder);

    static QString cannotWrite(const QString& folder);
    static QString diskFull(const QString& folder);
};
