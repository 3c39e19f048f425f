// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/resources.h"

#include <QtCore/qresource.h>

// Outside any namespace, as the registration functions are global.
static void registerAll()
{
    Q_INIT_RESOURCE(resources);
}

void Resources::load()
{
    static const bool loaded = (registerAll(), true);
    (void)loaded;
}
