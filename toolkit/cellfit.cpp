// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cellfit.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

QFont resized(const QFont& font, double share)
{
    QFont smaller = font;
    if (font.pointSizeF() > 0)
        smaller.setPointSizeF(font.pointSizeF() * share);
    else
        smaller.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * share))));
    return smaller;
}

// How far the text reaches: its advance, or its last glyph's ink where that stands out further.
int reach(const QFont& font, const QString& text)
{
    // In fractions of a pixel: a scaled font's glyphs stand at fractional positions.
    const QFontMetricsF metrics(font);
    const qreal ink = metrics.tightBoundingRect(text).right();
    return int(std::ceil(std::max(metrics.horizontalAdvance(text), ink)));
}

} // namespace

bool CellFit::isFigure(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

CellFit CellFit::of(const QString& text, const QFont& font, int roomWidth)
{
    const int width = reach(font, text);
    if (width <= roomWidth || !isFigure(text))
        return {font, 0};
    // Font sizes do not scale widths exactly (hinting, whole pixels): start from the share the
    // widths call for and step down until the value fits, a pixel to spare for the rounding of
    // glyph positions.
    const int room = roomWidth - 1;
    double share = double(room) / width;
    while (share >= smallestShare) {
        const QFont smaller = resized(font, share);
        if (reach(smaller, text) <= room)
            return {smaller, 0};
        share -= 0.02;
    }
    const QFont smallest = resized(font, smallestShare);
    return {smallest, room - reach(smallest, text)};
}
