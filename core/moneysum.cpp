// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/moneysum.h"

#include "core/numbertext.h"

UnreadableAmount::UnreadableAmount(const QString& text)
    : std::runtime_error("a sum met a value that is no amount"), text_(text)
{
}

QString UnreadableAmount::explanation() const
{
    return QStringLiteral("El importe \"%1\" no es un número: la suma se detuvo sin contarlo.").arg(text_);
}

void MoneySum::add(QStringView amountText)
{
    const std::optional<Money> amount = Money::fromText(amountText);
    // An unreadable text throws before the total changes, so the sum so far stays as it was.
    if (!amount)
        throw UnreadableAmount(amountText.toString());
    total_ += *amount;
}

QStringView MoneySum::addValue(const QVariant& amount, QString& spare)
{
    // The returned view may point into the variant's own string or into spare, so both must
    // outlive its use.
    const QStringView amountText = NumberText::fromValueView(amount, spare);
    add(amountText);
    return amountText;
}
