// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/beep.h"

#include <QApplication>

namespace {
// Process-wide tally of sound() calls; nothing resets it.
int beeps = 0;
}

void Beep::sound()
{
    ++beeps;
    QApplication::beep();
}

int Beep::count()
{
    return beeps;
}
