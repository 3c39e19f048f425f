// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numericlocale.h"

#include <QCoreApplication>

// Every test program keeps the C library's numbers plain from the start, as the program does
// right after making its application object.
static void keepNumbersPlain()
{
    NumericLocale::keepPlain();
}

Q_COREAPP_STARTUP_FUNCTION(keepNumbersPlain)
