// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/hotzone.h"

#include "toolkit/pictures.h"
#include "toolkit/screenscale.h"

#include <QMouseEvent>

HotZone::HotZone(QWidget* parent) : QWidget(parent)
{
    // Tracking lets moves without a pressed button reach mouseMoveEvent; no focus keeps the zone
    // out of the tab order.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void HotZone::setMousePointer(int pointer)
{
    mousePointer_ = pointer;
    // Any other value unsets the cursor, so the parent's cursor shows instead.
    if (pointer == customPointer)
        setCursor(Pictures::handCursor(ScreenScale::factor(), devicePixelRatioF()));
    else
        unsetCursor();
}

void HotZone::mouseMoveEvent(QMouseEvent* event)
{
    setMousePointer(customPointer);
    QWidget::mouseMoveEvent(event);
}

void HotZone::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void HotZone::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    // A click needs a left press and then a left release inside the zone; releasing outside, or
    // pressing another button, emits nothing.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
