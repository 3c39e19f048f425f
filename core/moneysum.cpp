// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/moneysum.h"

#include "core/numbertext.h"

void MoneySum::add(QStringView amountText)
{
    if (const std::optional<Money> amount = Money::fromText(amountText))
        total_ += *amount;
}

QStringView MoneySum::addValue(const QVariant& amount, QString& spare)
{
    const QStringView amountText = NumberText::fromValueView(amount, spare);
    add(amountText);
    return amountText;
}
