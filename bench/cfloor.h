// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

struct st_mysql;

// The second floor of a list: the same statement through the MariaDB C client itself, with no
// Qt in between. Prepared, its values bound as text, every column fetched as text into buffers
// of its own and read to the end: what reading those rows costs on this machine at all.
class CFloor {
public:
    // Connects as the program does (its settings, the private server's socket and account, the
    // same session statements). Throws DbError.
    CFloor();
    ~CFloor();
    CFloor(const CFloor&) = delete;
    CFloor& operator=(const CFloor&) = delete;

    // Returns the number of rows read. Throws DbError.
    int select(const QString& statement, const QStringList& values) const;

private:
    void run(const char* statement) const;

    st_mysql* connection_ = nullptr;
};
