// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/printvalue.h"

#include "core/datetext.h"
#include "core/numbertext.h"

namespace PrintValue {

QString number(const QVariant& value)
{
    // A NULL value returns an empty string with no padding blanks, so an empty cell stays empty.
    if (value.isNull())
        return {};
    const QString text = NumberText::fromValue(value);
    const bool negative = text.startsWith(QLatin1Char('-'));
    return (negative ? QString() : QStringLiteral(" ")) + text + QStringLiteral(" ");
}

QString date(const QVariant& value)
{
    // Dates, NULL included, are formatted wholly by DateText.
    return DateText::shortDate(value);
}

} // namespace PrintValue
