// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/settings.h"

#include <QMap>
#include <QString>

#include <functional>

class ClientOptions;

// Brings a backup copy back into the database the settings name, from a terminal and without
// the program's windows: refuses while the program is open on the private server's folder,
// reads the whole copy first and refuses one that is not a whole copy of this program's
// database (nothing is touched then), starts the private server when it is the one in use,
// saves the current data with the backup script, loads the copy, checks that the three
// tables hold as many rows as the copy, and stops the server it started.
class Restore {
public:
    // Called with each line to show, in Spanish; failed is true for the line that says why
    // the restore stopped.
    using Report = std::function<void(const QString& line, bool failed)>;

    Restore(const QString& dumpPath, const QString& backupScript, Report report);

    // 0 when the copy was restored and checked, 1 otherwise.
    int run();

    static const QString programOpen;

private:
    int restoreChecked(const ConnectionSettings& connection, const QMap<QString, qint64>& expected);
    bool saveCurrentData();
    bool load(const ClientOptions& options, const QString& database);
    bool countRows(const ClientOptions& options, const QString& database, QMap<QString, qint64>& rows);
    int refuse(const QString& why);
    int fail(const QString& why);
    void say(const QString& line);

    QString dumpPath_;
    QString backupScript_;
    Report report_;
};
