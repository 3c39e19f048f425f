// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/keepinview.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void KeepInView::watch(QWidget* window)
{
    // The filter is the window's child, so it is destroyed together with the window.
    window->installEventFilter(new KeepInView(window));
}

bool KeepInView::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && event->type() == QEvent::WindowStateChange && window->isMinimized()) {
        // After the window manager has finished the change it is answering.
        QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
            if (window && window->isVisible() && window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        });
    }
    return QObject::eventFilter(watched, event);
}
