// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/calculodepago.h"

CalculoDePago::Resultado CalculoDePago::repartir(const QList<Money>& totales, Money monto)
{
    Resultado resultado;
    for (int i = 0; i < totales.size(); ++i) {
        const Money conEste = resultado.suma + totales[i];
        if (conEste > monto)
            break;
        // With a negative amount and negative totals the sum may already stand above the
        // amount; such an item is passed over, not settled.
        if (!(resultado.suma > monto)) {
            resultado.suma = conEste;
            resultado.pagados.append(i);
        }
    }
    return resultado;
}

Money CalculoDePago::vuelto(Money monto, Money suma)
{
    return (monto - suma).roundedToCents();
}

bool CalculoDePago::cabeEnMonto(Money monto)
{
    constexpr int largestWholeDigits = 15;
    return monto.wholeDigits() <= largestWholeDigits;
}

Money CalculoDePago::total(const QVariant& valor)
{
    // The join keeps only items of an existing article, whose total is never NULL.
    return Money::fromText(valor.toString()).value_or(Money());
}
