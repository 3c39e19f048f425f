// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/progress.h"

#include <QTextStream>

namespace Progress {

// Qt::endl flushes, so each message shows at once.
void say(const QString& text)
{
    QTextStream err(stderr);
    err << text << Qt::endl;
}

} // namespace Progress
