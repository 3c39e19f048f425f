// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frmSplash.h"

#include "toolkit/fonts.h"

#include <QCoreApplication>
#include <QKeyEvent>

frmSplash::frmSplash(QWidget* over)
    : Form(FormLayout{7500, 4485, std::nullopt, QStringLiteral(":/pictures/splash.jpg"), false}, over)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFocusPolicy(Qt::StrongFocus);
    // No button in the task bar.
    setWindowFlag(Qt::Tool, true);
    // The picture holds the badge; the version on it is the program's own.
    addLabel(QStringLiteral("Version"), QCoreApplication::applicationVersion(), 6360, 930, 780, 390,
             Fonts::named(QStringLiteral("DejaVu Sans"), 12, true), Qt::AlignCenter, QColor(0x4a, 0x30, 0x00));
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
