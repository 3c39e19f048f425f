// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/quantitytext.h"

#include "core/money.h"
#include "core/numbertext.h"

#include <algorithm>

namespace QuantityText {

std::optional<QString> read(const QString& text)
{
    // One grammar for every typed number; the stored quantity has eleven whole digits and three
    // decimals.
    const TypedAmount typed = Money::fromTyped(text, NumberText::Sign::Refused);
    // Empty, not-a-number and too-large texts are all refused here, as is zero. refusal tells them
    // apart.
    if (typed.kind != TypedAmount::Kind::Number || !(typed.value > Money()))
        return std::nullopt;
    QString quantity = text.trimmed();
    // Stored with a dot, so "1,25" comes back as "1.25".
    quantity.replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype point = quantity.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? quantity.size() : point;
    // With no point, every character counts as a whole digit. E.g. "12345.5" gives whole 5 and
    // decimals 1.
    const qsizetype decimals = point < 0 ? 0 : quantity.size() - point - 1;
    // E.g. "0.1234" has decimals 4 and is refused; twelve whole digits are refused likewise.
    if (whole > 11 || decimals > 3)
        return std::nullopt;
    return quantity;
}

QString refusal(const QString& text)
{
    const TypedAmount typed = Money::fromTyped(text, NumberText::Sign::Refused);
    switch (typed.kind) {
    case TypedAmount::Kind::Empty:
        return QStringLiteral("Falta la cantidad.");
    case TypedAmount::Kind::NotANumber:
        return NumberText::notUnderstood(text, typed.why).trimmed();
    case TypedAmount::Kind::TooLarge:
        return QStringLiteral("Cantidad demasiado grande.");
    case TypedAmount::Kind::Number:
        break;
    }
    // These checks run in the same order as in read, so the message names the first one read
    // failed.
    if (!(typed.value > Money()))
        return QStringLiteral("La cantidad debe ser mayor que 0.");
    const QString trimmed = text.trimmed();
    // The later of a comma or a dot is taken as the point. If more than three characters follow
    // it, the decimals message applies. Otherwise only the whole-digit limit is left, hence the
    // last return.
    const qsizetype mark = std::max(trimmed.indexOf(QLatin1Char(',')), trimmed.indexOf(QLatin1Char('.')));
    if (mark >= 0 && trimmed.size() - mark - 1 > 3)
        return QStringLiteral("La cantidad lleva a lo sumo tres decimales.");
    return QStringLiteral("Cantidad demasiado grande.");
}

} // namespace QuantityText
