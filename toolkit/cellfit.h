// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

// How a value is drawn in a cell of a given width. A value that fits is drawn as it is, from
// the left. A value too wide that is a figure rather than words (bar codes, telephones,
// quantities, amounts, dates: no letters) is drawn whole in a smaller font, as the amount boxes
// do; where even the smallest font allowed is too large it is drawn from the right, so that its
// end, where such values differ, stays in view. Words keep their start and are cut at the edge.
struct CellFit {
    QFont font;
    int left = 0;  // where the text starts, from the left of the room; negative: cut on the left

    // The smallest font a figure is drawn in, as a share of the cell's own.
    static constexpr double smallestShare = 0.6;

    static CellFit of(const QString& text, const QFont& font, int roomWidth);
    static bool isFigure(const QString& text);
};
