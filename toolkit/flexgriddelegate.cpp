// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/flexgriddelegate.h"

#include "toolkit/cellfit.h"
#include "toolkit/typedtext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

FlexGridDelegate::LineBox FlexGridDelegate::lineBox(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The capitals with the highest accents of Spanish names, and the letters that reach lowest.
    const QRect highest = metrics.boundingRect(QStringLiteral("ÁÉÍÓÚÑÜÅ"));
    const QRect lowest = metrics.boundingRect(QStringLiteral("gjpqyÇ"));
    // Each side takes the larger of the font's own figure and the measured ink: boundingRect's top
    // is negative above the baseline, and 1 is added to bottom because a QRect's bottom is
    // inclusive.
    return {std::max(metrics.ascent(), -highest.top()), std::max(metrics.descent(), lowest.bottom() + 1)};
}

void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Chooses the colour group from the item's state: Disabled, then Active, otherwise Inactive.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QRect room = textRoom(option);
        // Control characters are blanked only when the text holds one, so a plain text is drawn as
        // it is.
        const bool plain = std::none_of(text.cbegin(), text.cend(), TypedText::isControl);
        const QString shown = plain ? text : TypedText::blanked(text);
        // CellFit gives the font and the horizontal offset that this text gets in a room of this
        // width.
        const CellFit fit = CellFit::of(shown, option.font, room.width());
        painter->save();
        painter->setFont(fit.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // What still does not fit is cut at the column's edge.
        painter->setClipRect(fit.left < 0 ? room : option.rect);
        // Centred as the style centres an item's text; lowered or raised only where an accent
        // over a capital or a descender would then be cut at the row's edge.
        const QFontMetrics metrics(fit.font);
        const LineBox line = lineBox(fit.font);
        // For example, a room 20 pixels high with a font 16 high and an ascent of 12 puts the
        // baseline 2 + 12 = 14 pixels below the room's top.
        int baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
        // Only when the measured ink above or below the baseline would cross the room's edge is
        // the line centred on the lineBox instead.
        if (baseline - line.above < room.top() || baseline + line.below > room.bottom() + 1)
            baseline = room.top() + (room.height() - line.height()) / 2 + line.above;
        painter->drawText(QPoint(room.left() + fit.left, baseline), shown);
        painter->restore();
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(option);
        frame.rect = option.rect;
        frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        // The focus frame is given the background it is drawn over: the highlight on a selected
        // row, the window colour otherwise.
        frame.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
    }
}

QRect FlexGridDelegate::textRoom(const QStyleOptionViewItem& option)
{
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The same margin the style leaves on either side of an item's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return option.rect.adjusted(margin, 0, -margin, 0);
}

QString FlexGridDelegate::cutText(const QString& text, const QFont& font, int roomWidth)
{
    if (text.isEmpty())
        return {};
    const bool plain = std::none_of(text.cbegin(), text.cend(), TypedText::isControl);
    const QString shown = plain ? text : TypedText::blanked(text);
    const CellFit fit = CellFit::of(shown, font, roomWidth);
    // Whole means the text is not shifted left and fits at the font CellFit chose, so a figure
    // shown smaller but complete counts as whole and gets no tool tip.
    const bool whole = fit.left >= 0 && QFontMetrics(fit.font).horizontalAdvance(shown) <= roomWidth;
    return whole ? QString() : shown;
}

bool FlexGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    // Other help events, and those without a cell, go to the base class.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString whole = cutText(index.data(Qt::DisplayRole).toString(), option.font, textRoom(option).width());
    if (whole.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
    // The event counts as handled even when no tool tip shows, so a tool tip left from an earlier
    // cell is hidden.
    return true;
}
