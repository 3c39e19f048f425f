// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The "Back-Up" command of the main menu: tells the operator what is about to happen, starts the
// backup script in the background without waiting for it, and says that the copy is done.
class BackupCommand {
public:
    static const QString announcement;
    static const QString done;

    // Returns false when the script could not be started; the error report was shown then.
    static bool run(const QString& scriptPath, QWidget* parent = nullptr);
};
