// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// The backup script's log (~/tarquel-respaldos/tarquel-respaldos.log), read at start: the
// operator is told when the last copy failed or is more than a week old.
class BackupLog {
public:
    static QString path();

    // The notice for the operator, or nothing when the last copy is recent and good, or when no
    // copy was ever made here.
    static QString notice(const QString& logPath, const QDate& today);
};
