// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Tells the person running the benchmark what it is doing (on the error stream, so that the
// table on the output stream stays clean).
namespace Progress {
void say(const QString& text);
}
