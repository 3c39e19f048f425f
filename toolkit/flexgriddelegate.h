// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>


// Paints a grid cell: the selection colour behind a selected row, the text on one line from the
// left, and the focus frame. A text too wide for its column is never shortened with "…": a
// figure shows whole in a smaller font or keeps its end, words are cut at the column's edge
// (see CellFit). A control character inside a value shows as a blank. A list is repainted
// on every keystroke in a search box, so a cell is drawn straight with the painter instead of
// through the style's general item layout (check box, icon, wrapped lines).
class FlexGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Hovering over a cell whose text is cut shows the whole text; a cell shown whole shows none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The cell's text as drawn in that room, when part of it is cut; empty when all of it shows.
    static QString cutText(const QString& text, const QFont& font, int roomWidth);
    // The room a cell's text has: its rectangle less the style's margin on either side.
    static QRect textRoom(const QStyleOptionViewItem& option);

    // The room a line of text takes in a font, from the top of its highest letter (an accent over
    // a capital, "Á", which in some fonts stands above the font's ascent) to the bottom of its
    // lowest: how far above and below the baseline.
    struct LineBox {
        int above = 0;
        int below = 0;
        int height() const { return above + below; }
    };
    static LineBox lineBox(const QFont& font);
};
