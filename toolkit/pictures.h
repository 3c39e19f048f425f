// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>

// The screens' pictures at the size the screens are drawn at. Each background is kept at its
// design size and at three times that size, rendered from the same source; a larger screen
// gets the large one brought down to its own pixels, never the small one blown up.
namespace Pictures {

// How many times larger than its design size the large rendering is.
constexpr int largeFactor = 3;

// The resource holding the large rendering of a background, e.g. ":/pictures/large/inicio.jpg"
// for ":/pictures/inicio.jpg"; empty for a picture that has none.
QString largeVersion(const QString& path);

// The picture at `path` drawn `scale` times its design size on a screen of this device pixel
// ratio: its pixels are the screen's, and it paints at the scaled size. At scale 1 on a ratio
// of 1 it is the design picture itself.
QPixmap scaled(const QString& path, double scale, qreal devicePixelRatio);

// The hand shown over the menu's hot zones, about `scale` times its 32 pixels: each of its
// pixels a square of whole screen pixels.
QCursor handCursor(double scale, qreal devicePixelRatio);

} // namespace Pictures
