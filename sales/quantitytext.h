#pragma once

#include <QString>

// The quantity the operator gives for the next article.
namespace QuantityText {

// A quantity is a plain number greater than 0 that a sale line can store: digits with an
// optional "." and at most three decimals (3, 0.5, 1.25). Anything else (nothing, letters,
// 3x, 0, -2) is refused.
bool isValid(const QString& text);

} // namespace QuantityText
