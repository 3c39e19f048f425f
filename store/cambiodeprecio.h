// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"

#include <QString>

// A new price for an article. What was sold keeps the price it was sold at: a paid item never
// changes, and an unpaid one only when the operator says so, in which case the journal keeps
// who did it, when, the old and the new price and the items repriced. Failures throw DbError.
class CambioDePrecio {
public:
    // The unpaid items a new price would charge differently: how many, and of how many customers.
    struct Impagos {
        int articulos = 0;
        int clientes = 0;
    };
    // None when the article has that price already (no new price at all).
    static Impagos impagosAfectados(const QString& idArticulo, const QString& precioNuevo);

    // Inside the transaction that saves the article, before its row changes: the article's row
    // is locked, every line of it that keeps no price yet keeps the one it has until now, and,
    // with `cobrarImpagosAlNuevo`, the unpaid items take the new price (locked first, so that a
    // payment under way on another till settles them wholly before or at the new price after)
    // and the journal notes it. Returns how many items were repriced.
    static int aplicar(const QString& idArticulo, const QString& precioNuevo, bool cobrarImpagosAlNuevo);

    // The journal's words for a repricing.
    static QString motivo(const QString& nombre, const QString& idArticulo, Money antes, Money ahora, int articulos);
};
