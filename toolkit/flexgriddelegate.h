#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <array>

// Paints a grid cell: the selection colour behind a selected row, the text on one line from the
// left, cut with "…" when it does not fit, and the focus frame. A list is repainted on every
// keystroke in a search box, so a cell is drawn straight with the painter instead of through
// the style's general item layout (check box, icon, wrapped lines).
class FlexGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Whether the text surely fits the width, judged from the widths of its characters alone;
    // false when that cannot tell and the text has to be measured.
    bool surelyFits(const QString& text, const QFont& font, int width) const;

    // The widths of the first 256 characters in the last font used, found as they are needed.
    mutable QFont measuredFont_;
    mutable std::array<qreal, 256> widths_{};
    mutable bool measured_ = false;
};
