// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

// The unpaid items the operator was shown, in their order: each id with its amount as listed.
struct ItemsMostrados {
    QVariantList ids;
    QList<Money> totales;
};

// Takes a payment: the customer's unpaid items that the amount covers are marked paid on the
// given day, all of them or, when anything fails, none (the failure is thrown as DbError).
// While it runs, the customer's unpaid items are locked: another till paying or selling to the
// same customer waits for it, and an item is never settled twice.
class Pago {
public:
    enum class Desenlace {
        Pagado,
        // The connection was lost as the payment was stored, and the payment was found stored.
        PagadoTrasCorte,
        // The unpaid items were not those the operator saw, or not at the amounts seen (a price
        // changed meanwhile), or one was settled meanwhile by another till: nothing was paid.
        CuentaCambiada,
        // The key was found stored with another payment (another amount, or other items shown):
        // an earlier press whose outcome was lost was stored as it was then. This payment was
        // not taken; the change is the earlier payment's.
        OtroPagoGuardado,
    };
    struct Resultado {
        Desenlace desenlace = Desenlace::Pagado;
        Money vuelto;
    };

    // `clave` is the payment's operation key: the same key never pays twice. `mostrados`, when
    // given, are the unpaid items the operator was shown, in their order, with their amounts.
    static Resultado registrar(const QString& idCliente, Money monto, const QDate& dia, const QString& clave,
                               const ItemsMostrados* mostrados = nullptr);

    // A payment under a key of its own, not checked against a list on screen. Returns the change.
    static Money registrar(const QString& idCliente, Money monto, const QDate& dia);

    // Stands for what a payment was, the amount and the items shown with their amounts, in its
    // stored result.
    static QString huella(Money monto, const ItemsMostrados* mostrados);
};
