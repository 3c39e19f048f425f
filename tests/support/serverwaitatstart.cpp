// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/serverwaitnote.h"

#include <QApplication>

// Calls to the server run as a till on the network runs them, whatever server the test uses: on
// their own thread, the windows drawn meanwhile.
static void watchServerCalls()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        new ServerWaitNote(app);
        ServerWait::setHandOverAlways(true);
    }
}

Q_COREAPP_STARTUP_FUNCTION(watchServerCalls)
