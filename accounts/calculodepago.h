#pragma once

#include <QList>
#include <QVariant>

// How an amount handed over settles unpaid items. The amount, the item totals and the running
// sum are single-precision values, so that a payment comes out as it always has: 0.10 and 0.20
// are settled together by 0.30, which double precision would refuse.
class CalculoDePago {
public:
    struct Resultado {
        QList<int> pagados;  // positions of the settled items, in list order
        float suma = 0;      // what the settled items add up to
    };

    // Whole items in list order until the next one no longer fits; later, cheaper items are
    // not looked at.
    static Resultado repartir(const QList<float>& totales, float monto);

    // The change, amount minus sum in single precision, rounded to cents; an exact half goes
    // to the even cent.
    static double vuelto(float monto, float suma);

    // Whether a number read from the operator's text can be held as an amount at all.
    static bool cabeEnMonto(double valor);

    // An item total as the database gives it (exact decimal text), as a single-precision value.
    static float total(const QVariant& valor);
};
