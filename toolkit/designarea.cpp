// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/designarea.h"

#include "toolkit/screenscale.h"

#include <QScreen>

#include <algorithm>

QSize DesignArea::size()
{
    return {ScreenScale::pixels(ScreenScale::designArea.width()), ScreenScale::pixels(ScreenScale::designArea.height())};
}

QPoint DesignArea::originIn(QSize outer)
{
    const QSize design = size();
    // Halves the spare room to centre the design, clamped at 0: if the design is 800 pixels wide,
    // an outer width of 1000 gives x 100, and 700 gives 0.
    return {std::max(0, (outer.width() - design.width()) / 2), std::max(0, (outer.height() - design.height()) / 2)};
}

QPoint DesignArea::originOn(const QScreen* screen)
{
    if (!screen)
        return {};
    const QRect geometry = screen->geometry();
    return geometry.topLeft() + originIn(geometry.size());
}
