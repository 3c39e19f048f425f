// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class DumpCheck;

// Brings a backup copy back into the database the settings name, from a terminal and without
// the program's windows: refuses while the program is open on the private server's folder or
// any till has the program open on the database, reads the whole copy first and refuses one
// that is not a whole copy of this program's database or whose checksum is missing or differs
// (unless forced), starts the private server when it is the one in use, saves the current data
// with the backup script, and loads the copy all or nothing through the program's own kind of
// connection (DumpLoad): nothing but the copy's checked rows is ever sent to the server.
class Restore {
public:
    // Called with each line to show, in Spanish; failed is true for the line that says why
    // the restore stopped.
    using Report = std::function<void(const QString& line, bool failed)>;

    // force: restore a copy whose checksum is missing or differs (the technician vouches for it).
    Restore(const QString& dumpPath, const QString& backupScript, Report report, bool force = false);

    // 0 when the copy was restored and checked, 1 otherwise.
    int run();

    static const QString programOpen;

private:
    int restoreChecked(const ConnectionSettings& connection, const DumpCheck& check);
    bool checksumAllows();
    bool saveCurrentData();
    bool dropLeftovers(QSqlDatabase db);
    void dropStagingAfresh(const ConnectionSettings& connection);
    int refuse(const QString& why);
    void say(const QString& line);

    QString dumpPath_;
    QString backupScript_;
    Report report_;
    bool force_;
};
