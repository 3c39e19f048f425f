// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/screenscale.h"

#include <QRect>

// Screen layouts are given in twips: 15 to a pixel of the 800 x 600 design, times the scale
// the program draws at (see ScreenScale).
namespace Twips {

constexpr int perPixel = 15;

inline int toPixels(int twips)
{
    const double scale = ScreenScale::factor();
    if (scale == 1.0)
        return (twips + perPixel / 2) / perPixel;
    return qRound(twips * scale / perPixel);
}

inline QRect rect(int left, int top, int width, int height)
{
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

} // namespace Twips
