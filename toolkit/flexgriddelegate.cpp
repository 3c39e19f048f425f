#include "toolkit/flexgriddelegate.h"

#include <QApplication>
#include <QPainter>

void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        // The same margin the style leaves on either side of an item's text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
        const QFontMetrics metrics(option.font);
        // Measuring the whole text is only needed when it might not fit.
        const QString shown = surelyFits(text, option.font, room.width())
                                  ? text
                                  : metrics.elidedText(text, option.textElideMode, room.width());
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(room);
        const int baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
        painter->drawText(QPoint(room.left(), baseline), shown);
        painter->restore();
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(option);
        frame.rect = option.rect;
        frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        frame.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
    }
}

bool FlexGridDelegate::surelyFits(const QString& text, const QFont& font, int width) const
{
    if (!measured_ || font != measuredFont_) {
        measuredFont_ = font;
        widths_.fill(-1);
        measured_ = true;
    }
    const QFontMetricsF metrics(font);
    qreal total = 0;
    for (const QChar c : text) {
        if (c.unicode() >= widths_.size())
            return false;
        qreal& known = widths_[c.unicode()];
        if (known < 0)
            known = metrics.horizontalAdvance(c);
        // A pixel more for each character leaves room for kerning and rounding.
        total += known + 1;
        if (total > width)
            return false;
    }
    return true;
}
