// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

// The first window: the product picture until the operator presses a key that types a character.
class frmSplash : public Form {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* over = nullptr);

Q_SIGNALS:
    // A key that yields a character was pressed: the program goes on to the main menu.
    void Form_KeyPress();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
