// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/flexgridstyle.h"

namespace {

// A grid's lines are light grey unless its screen says otherwise.
const QColor lightGrey(192, 192, 192);

} // namespace

FlexGridStyle::FlexGridStyle(QObject* parent)
    : QProxyStyle(), gridColour_(lightGrey)
{
    setParent(parent);
}

int FlexGridStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // An item's text stands this margin plus one pixel from the edge of its cell.
    if (metric == PM_FocusFrameHMargin)
        return textMargin - 1;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int FlexGridStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == SH_Table_GridLineColor)
        return static_cast<int>(gridColour_.rgba());
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
