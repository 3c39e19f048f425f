// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>

// Undoes a payment of the journal: the items it settled become unpaid again, and an entry that
// reverses it is written with the reason, on the day it is undone. A payment is undone once at
// most, and only while every item it settled is still settled by it. It locks the payment's
// entry, so two tills undoing the same payment go one after the other.
class DeshacerPago {
public:
    enum class Desenlace {
        Deshecho,
        // The connection was lost as the undo was stored, and it was found stored.
        DeshechoTrasCorte,
        // Undone already, here or at another till.
        YaDeshecho,
        // An item it settled was settled again or annulled since: nothing was undone.
        ItemsCambiados,
        // No payment of the journal has that number.
        NoEsPago,
    };
    struct Resultado {
        Desenlace desenlace = Desenlace::Deshecho;
        Money importe;  // what the payment had kept
        Money vuelto;   // the change it gave
        int items = 0;
    };

    // Failures of the server throw DbError and undo nothing.
    static Resultado deshacer(qint64 idPago, const QString& motivo, const QDate& dia, const QString& clave);
};
