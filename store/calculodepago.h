// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"

#include <QList>
#include <QVariant>

// How an amount handed over settles unpaid items. The amount, the item totals, the running sum
// and the change are exact amounts: an amount equal to what the items add up to settles them
// all, as the amount owed on the screen promises.
class CalculoDePago {
public:
    struct Resultado {
        QList<int> pagados;  // positions of the settled items, in list order
        Money suma;          // what the settled items add up to
    };

    // Whole items in list order until the next one no longer fits; later, cheaper items are
    // not looked at.
    static Resultado repartir(const QList<Money>& totales, Money monto);

    // The change, amount minus sum, rounded to cents; an exact half goes to the even cent.
    static Money vuelto(Money monto, Money suma);

    // Whether an amount can be taken as a payment: below a thousand million millions either
    // way, so that its change is stored with the payment's key.
    static bool cabeEnMonto(Money monto);

    // An item total as the database gives it (exact decimal text).
    static Money total(const QVariant& valor);
};
