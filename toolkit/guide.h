// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The operator's guide (Spanish HTML with pictures of the screens), opened with F1 on any
// screen in the desktop's browser.
namespace Guide {

// The guide's first page for a program in this folder: installed, <prefix>/share/tarquel/guia
// beside <prefix>/bin; in a build folder, guia/ beside the program. Empty where neither is.
QString path(const QString& programDir);

// Opens the guide of the running program; false when it is missing or nothing can show it.
bool open();

} // namespace Guide
