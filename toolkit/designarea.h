// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>

class QScreen;

// The 800 x 600 design at the screens' scale, and where it stands: centred on a screen (or in
// a window filling one) whose proportions differ from the design's, at the top left where the
// screen is no larger than the design.
namespace DesignArea {

QSize size();
// The design area's top left in an area of this size.
QPoint originIn(QSize outer);
// The design area's top left on this screen, in the desktop's coordinates; (0, 0) without one.
QPoint originOn(const QScreen* screen);

} // namespace DesignArea
