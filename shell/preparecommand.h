// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

// Readies a shared server's database for this version, once, with an administrator's account:
// makes the tables and indexes a till's user has no right to make (Schema::prepararBase). The
// password is read from the terminal without showing it (or from the standard input when it is
// no terminal), used for this one connection, and never stored.
class PrepareCommand {
public:
    using Report = std::function<void(const QString& line, bool failed)>;
    // Gives the password typed for the account; nothing when none could be read.
    using PasswordSource = std::function<std::optional<QString>(const QString& prompt)>;

    PrepareCommand(const QString& user, Report report, PasswordSource password = terminalPassword);

    // 0 when the database holds every table of the program, 1 otherwise.
    int run();

    static std::optional<QString> terminalPassword(const QString& prompt);

private:
    QString user_;
    Report report_;
    PasswordSource password_;
};
