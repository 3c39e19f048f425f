// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;

// A label that shows its whole text in its own box: a text too wide for one line in the
// label's font is drawn smaller, down to 60 % of it; still too wide, it goes on a second line
// at that size; and what still does not fit is whole in the label's tool tip. A customer's
// long compound name keeps both surname and given name in view.
namespace FittedLabel {

void setText(QLabel* label, const QString& text);

} // namespace FittedLabel
