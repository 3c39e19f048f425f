// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A value of an INI file taken exactly as it is written: everything after the first "=" of the
// key's line up to the end of the line, blanks, commas, semicolons, quotes and backslashes
// included. QSettings would read "a,b" as a list, drop quotes and take escapes; a password must
// reach the server as the operator typed it. The last line of the key in its section counts.
class RawIniValue {
public:
    static std::optional<QString> read(const QString& filePath, const QString& section, const QString& key);
};
