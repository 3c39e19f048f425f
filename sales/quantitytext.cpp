#include "sales/quantitytext.h"

#include <QRegularExpression>

namespace QuantityText {

bool isValid(const QString& text)
{
    // The stored quantity has eleven whole digits and three decimals.
    static const QRegularExpression plainNumber(QStringLiteral("^(\\d{1,11})(\\.\\d{0,3})?$|^\\.\\d{1,3}$"));
    if (!plainNumber.match(text).hasMatch())
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value > 0;
}

} // namespace QuantityText
