// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The SHA-256 sum the backup script writes beside every copy it has checked (FILE.sha256, in
// sha256sum's form), read back before a copy is restored: it tells a copy that changed since it
// was made, by damage or by hand.
class CopyChecksum {
public:
    enum class Result { Matches, Missing, Different, Unreadable };

    static QString sumFile(const QString& copy) { return copy + QStringLiteral(".sha256"); }
    static Result verify(const QString& copy);
};
