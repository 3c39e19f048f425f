// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/scaledstyle.h"

// QProxyStyle builds the style named by baseStyle and passes every call not overridden here to it;
// scale_ is kept only for pixelMetric.
ScaledStyle::ScaledStyle(const QString& baseStyle, double scale)
    : QProxyStyle(baseStyle), scale_(scale)
{
}

// The metrics listed grow with the text. Any other metric, such as line and frame widths, falls to
// default and keeps the base style's value.
bool ScaledStyle::grows(PixelMetric metric)
{
    switch (metric) {
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
    case PM_MessageBoxIconSize:
    case PM_SmallIconSize:
    case PM_ButtonIconSize:
    case PM_ListViewIconSize:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_ButtonMargin:
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return true;
    default:
        return false;
    }
}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int design = QProxyStyle::pixelMetric(metric, option, widget);
    // Only positive design values grow; zero or negative ones pass through unchanged. For example,
    // a scroll bar extent of 16 becomes qRound(24.0) = 24 at scale 1.5, and qRound(20.0) = 20 at
    // 1.25.
    return grows(metric) && design > 0 ? qRound(design * scale_) : design;
}
