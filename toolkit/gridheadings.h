// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class FlexGrid;
class QWidget;

// Keeps the headings above a grid over their columns: when the grid scrolls sideways they move
// with it, and what passes beyond the grid's left or right edge is not drawn. The headings are
// the grid's siblings (labels on the screen's picture), moved together with it by the screen.
class GridHeadings : public QObject {
    Q_OBJECT
public:
    GridHeadings(FlexGrid* grid, const QList<QWidget*>& headings);

    // Adds headings (a screen whose heading line changes with the list on view).
    void add(const QList<QWidget*>& headings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Heading {
        QPointer<QWidget> widget;
        int offset;  // its left edge from the grid's, unscrolled
    };

    void follow();

    FlexGrid* grid_;
    QList<Heading> headings_;
};
