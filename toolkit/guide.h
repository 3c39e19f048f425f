// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The operator's guide: Spanish HTML pages with pictures of the screens, one page a screen,
// shown by the program itself (GuideWindow) with F1 on any screen, at that screen's page.
namespace Guide {

// The guide's first page for a program in this folder: installed, <prefix>/share/tarquel/guia
// beside <prefix>/bin; in a build folder, guia/ beside the program. Empty where neither is.
QString path(const QString& programDir);

// The page that tells about a screen (its class name: "ventas", "saldos"...), in the guide's
// folder beside indexPage; the first page when the screen has none of its own.
QString pageOf(const QString& indexPage, const QString& screen);

// Shows the running program's guide at the screen's page, over the given window; Esc goes
// back to it. False when the guide is missing.
bool show(QWidget* over, const QString& screen);

// F1 on the window (and anything in it) shows the guide at the screen's page.
void attach(QWidget* window, const QString& screen);

} // namespace Guide
