// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/pagemargins.h"

#include <algorithm>

QPageLayout PageMargins::fitted(const QPageLayout& printerPage)
{
    // Compared in points, the unit the printer's border comes in, so that a side equal to the
    // printer's minimum is not refused for a rounding in another unit.
    QPageLayout page = printerPage;
    page.setUnits(QPageLayout::Point);
    const QMarginsF minimum = page.minimumMargins();
    constexpr double pointsPerMillimetre = 72.0 / 25.4;
    const QMarginsF asked = wanted() * pointsPerMillimetre;
    const QMarginsF margins(std::max(asked.left(), minimum.left()), std::max(asked.top(), minimum.top()),
                            std::max(asked.right(), minimum.right()), std::max(asked.bottom(), minimum.bottom()));
    if (!page.setMargins(margins))
        page.setMargins(minimum);
    return page;
}
