// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The quantity the operator gives for the next article.
namespace QuantityText {

// A quantity is a plain number greater than 0 that a sale line can store: digits with an
// optional decimal point, "." or ",", and at most three decimals (3, 0.5, 1,25). It comes back
// as the line shows and stores it, with "." as the point. Anything else (nothing, letters, 3x,
// 0, -2, 1,2,5) is refused: none.
std::optional<QString> read(const QString& text);

// Why read refuses the text, in Spanish: what was not understood, or the limit it passes.
QString refusal(const QString& text);

} // namespace QuantityText
