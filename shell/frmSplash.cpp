// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmSplash.h"

#include <QKeyEvent>

frmSplash::frmSplash(QWidget* over)
    : Form(FormLayout{7500, 4485, std::nullopt, QStringLiteral(":/pictures/splash.jpg"), false}, over)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFocusPolicy(Qt::StrongFocus);
    // No button in the task bar.
    setWindowFlag(Qt::Tool, true);
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    // Arrows, function keys and modifiers alone yield no character and do nothing.
    if (event->text().isEmpty()) {
        event->accept();
        return;
    }
    event->accept();
    Q_EMIT Form_KeyPress();
}
