// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/likeprefix.h"

namespace LikePrefix {

QString pattern(const QString& prefix)
{
    QString escaped = prefix;
    // Doubling each backslash makes LIKE match it literally: a\b becomes a\\b%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return escaped + QLatin1Char('%');
}

} // namespace LikePrefix
