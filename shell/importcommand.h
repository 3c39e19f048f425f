// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/importjob.h"

#include <QString>

#include <functional>

// An import from a terminal, without the program's windows: `tarquel --importar-clientes FILE`
// or `--importar-articulos FILE`. It reads the file, maps its columns as the screen would at
// first, prints the preview and what would be written, and writes it (all or nothing) only
// when confirmed with --si. Refused while the program is open on its private server's folder.
class ImportCommand {
public:
    enum class Kind { Customers, Articles };
    // Called with each line to show, in Spanish; failed is true for the line that says why the
    // import stopped.
    using Report = std::function<void(const QString& line, bool failed)>;

    ImportCommand(Kind kind, const QString& path, bool confirmed, const ImportOptions& options, Report report);

    // 0 when the preview was shown (and, confirmed, the records written), 1 otherwise.
    int run();

    // Reads, previews and (confirmed) writes on the connection already open.
    int runConnected();

private:
    int fail(const QString& why);
    void say(const QString& line);

    Kind kind_;
    QString path_;
    bool confirmed_;
    ImportOptions options_;
    Report report_;
};
