// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/screenmakers.h"

#include <QCoreApplication>

// The screens a test opens hand over to one another as in the program.
static void installScreenMakers()
{
    ScreenMakers::install();
}

Q_COREAPP_STARTUP_FUNCTION(installScreenMakers)
