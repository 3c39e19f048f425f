// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>

// A screen's picture set in a larger window, the window's rest covered with the picture's own
// ground: beyond each edge the picture's outermost strip is drawn on, mirrored back and forth,
// so that the colours, the bands running across the picture and its weave go on without a
// seam and without a flat colour. The strip is narrow enough to hold none of the picture's
// lettering.
namespace PictureGround {

// The picture's outermost strip drawn on, in the picture's design pixels.
constexpr int stripDesignPixels = 16;

// The whole window: the picture with its top left at `origin`, its ground all around it.
// `strip` is the strip's width in the window's pixels.
QPixmap extended(const QPixmap& picture, QSize window, QPoint origin, int strip);

} // namespace PictureGround
