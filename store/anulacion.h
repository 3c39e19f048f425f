// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

// Annuls unpaid items of a customer's account: they leave the account, kept whole in the table
// of annulled lines with the journal's entry and the reason. All of them or none. It takes the
// same lock as a payment, so an item another till is paying waits for that payment, and then is
// found paid and not annulled.
class Anulacion {
public:
    enum class Desenlace {
        Anulado,
        // The connection was lost as the annulment was stored, and it was found stored.
        AnuladoTrasCorte,
        // One of the items is no longer unpaid (paid or annulled meanwhile, here or at another
        // till): nothing was annulled.
        NoImpago,
    };
    struct Resultado {
        Desenlace desenlace = Desenlace::Anulado;
        Money importe;  // what the annulled items came to
    };

    // Failures of the server throw DbError and annul nothing.
    static Resultado anular(const QString& idCliente, const QList<qint64>& items, const QString& motivo,
                            const QDate& dia, const QString& clave);

    // Annuls part of one item's quantity (2 of 3 muffins): that part leaves the account as an
    // annulled line of its own, with the quantity it took and its exact share of the item's
    // amount; the item stays owed for the rest. The whole quantity, or more, annuls the item.
    static Resultado anularParte(const QString& idCliente, qint64 item, Money cantidad, const QString& motivo,
                                 const QDate& dia, const QString& clave);

    // The share of an item's amount that part of its quantity comes to: the unit price (the
    // amount over the quantity) times the part, exact for a price of cents.
    static Money parteDe(Money importe, Money cantidad, Money parte);
};
