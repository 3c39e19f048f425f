// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"
#include "store/motivoventa.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One entry of the journal about to be written.
struct Asiento {
    QString tipo;       // Diario::venta(), pago(), anulacion(), reverso() or precio()
    QString idCliente;
    QDate dia;          // the day it counts for in the day's takings
    Money importe;
    Money vuelto;       // a payment's change
    QString motivo;     // a correction's reason
    std::optional<qint64> idOrigen;  // the payment an undo reverses
};

// The journal of every sale, payment, annulment and undone payment. Each entry is written
// inside the transaction of its change, under the operation's key, with the server's time, the
// till's name and the operating-system account, and with the items it touched. Failures throw
// DbError.
class Diario {
public:
    static QString venta() { return QStringLiteral("venta"); }
    static QString pago() { return QStringLiteral("pago"); }
    static QString anulacion() { return QStringLiteral("anulacion"); }
    static QString reverso() { return QStringLiteral("reverso"); }
    // Unpaid items of an article charged at its new price; of no one customer (id 0).
    static QString precio() { return QStringLiteral("precio"); }

    // Writes the entry; returns its id.
    static qint64 anotar(const QString& clave, const Asiento& asiento);

    // The items the entry touched, each with what it came to.
    static void anotarItems(qint64 idAsiento, const QList<std::pair<qint64, Money>>& items);

    // The lines a sale stored, at the prices they keep; the entry's amount becomes their sum.
    static void anotarLineasVendidas(qint64 idAsiento, const QList<qint64>& lineas);

    // The reasons the operator gave to store a sale past its warnings, in the order given.
    static void anotarMotivos(qint64 idAsiento, const QList<MotivoVenta>& motivos);
    // The reasons as one text for the entry's own reason: each warning with its reason.
    static QString resumen(const QList<MotivoVenta>& motivos);

    static QString insertStatement();
};
