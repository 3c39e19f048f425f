// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>


// Paints a grid cell: the selection colour behind a selected row, the text on one line from the
// left, cut at the edge of its column where it does not fit (never shortened with "…"), and
// the focus frame. A control character inside a value shows as a blank. A list is repainted
// on every keystroke in a search box, so a cell is drawn straight with the painter instead of
// through the style's general item layout (check box, icon, wrapped lines).
class FlexGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
