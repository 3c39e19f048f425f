// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/gridheadings.h"

#include "toolkit/flexgrid.h"

#include <QEvent>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>

GridHeadings::GridHeadings(FlexGrid* grid, const QList<QWidget*>& headings)
    : QObject(grid), grid_(grid)
{
    add(headings);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridHeadings::follow);
    grid_->installEventFilter(this);
}

void GridHeadings::add(const QList<QWidget*>& headings)
{
    for (QWidget* heading : headings)
        headings_.append({heading, heading->x() - grid_->x()});
    follow();
}

bool GridHeadings::eventFilter(QObject* watched, QEvent* event)
{
    // A grid moved with its screen's controls has its headings moved alongside it.
    if (watched == grid_ && event->type() == QEvent::Resize)
        follow();
    return QObject::eventFilter(watched, event);
}

void GridHeadings::follow()
{
    const int scrolled = grid_->horizontalScrollBar()->value();
    // The cells' horizontal extent, in the screen's coordinates.
    const QRect cells(grid_->viewport()->mapTo(grid_->parentWidget(), QPoint(0, 0)), grid_->viewport()->size());
    for (const Heading& heading : std::as_const(headings_)) {
        if (!heading.widget)
            continue;
        QWidget* widget = heading.widget;
        widget->move(grid_->x() + heading.offset - scrolled, widget->y());
        if (scrolled == 0) {
            widget->clearMask();
            continue;
        }
        // Only the part over the cells is drawn.
        const int left = std::max(0, cells.left() - widget->x());
        const int right = std::min(widget->width(), cells.right() + 1 - widget->x());
        // An empty mask would show it whole: a heading scrolled out of view keeps one pixel beyond its edge.
        widget->setMask(right > left ? QRegion(left, 0, right - left, widget->height()) : QRegion(-1, -1, 1, 1));
    }
}
