// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/quantitytext.h"

#include <QRegularExpression>

namespace QuantityText {

std::optional<QString> read(const QString& text)
{
    // The stored quantity has eleven whole digits and three decimals.
    static const QRegularExpression plainNumber(QStringLiteral("^(\\d{1,11})([.,]\\d{0,3})?$|^[.,]\\d{1,3}$"));
    if (!plainNumber.match(text).hasMatch())
        return std::nullopt;
    QString quantity = text;
    quantity.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = quantity.toDouble(&ok);
    if (!ok || !(value > 0))
        return std::nullopt;
    return quantity;
}

} // namespace QuantityText
