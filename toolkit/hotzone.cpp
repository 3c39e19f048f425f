#include "toolkit/hotzone.h"

#include "toolkit/resources.h"

#include <QMouseEvent>
#include <QPixmap>

HotZone::HotZone(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

QCursor HotZone::handCursor()
{
    Resources::load();
    static const QCursor cursor(QPixmap(QStringLiteral(":/pictures/hand.png")), 12, 1);
    return cursor;
}

void HotZone::setMousePointer(int pointer)
{
    mousePointer_ = pointer;
    if (pointer == customPointer)
        setCursor(handCursor());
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
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
