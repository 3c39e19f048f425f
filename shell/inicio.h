// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

#include <functional>

class BackupCommand;
class HotZone;
class QPushButton;

// The main menu: four picture hot zones open the screens and start the backup; "Informes" opens
// the reports; "Salir" leaves, once a backup that runs has ended.
class inicio : public Form {
    Q_OBJECT
public:
    explicit inicio(QWidget* over = nullptr);

    // Opens the shared connection; on failure shows the error report and returns false.
    bool Form_Load();

    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void Image4_Click();
    void Command1_Click();
    // "Informes": the debtors and the day's takings.
    void Command2_Click();

    HotZone* hotZone(int number) const;
    BackupCommand* backup() const { return backup_; }

Q_SIGNALS:
    // "Salir": the connection is closed and the program ends with this status.
    void terminar(int exitCode);

private:
    void showScreen(std::unique_ptr<Form> screen);

    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    BackupCommand* backup_ = nullptr;
};
