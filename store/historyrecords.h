// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"
#include "core/sheettable.h"
#include "core/tabrows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One row of a customer's history.
struct Movimiento {
    enum class Clase { Item, Pago, Correccion };
    Clase clase = Clase::Item;
    QDate dia;            // the day it is listed under
    QString detalle;
    QString cantidad;     // items only
    QString precio;       // items only
    QString total;        // plain decimal text; a correction's is negative
    QString estado;
    QString vuelto;       // a payment of the journal: its change, plain decimal text
    QDate deshecho;       // a payment undone since: the day it was undone
    bool deshaceUnPago = false;  // a correction that undoes a payment, not an annulment
    qint64 idPago = 0;    // a payment of the journal, which can be undone; 0 otherwise
    bool anteriorAlRegistro = false;  // a payment made before the journal was kept
    qint64 orden = 0;     // keeps rows of one day in the order they were made
};

// A customer's whole history: every item sold with its state (unpaid, paid on a day,
// annulled), every payment with its amount, change and items, every correction with its
// reason; in the order of their days. Failures throw DbError.
class HistoryRecords {
public:
    static QList<Movimiento> historial(const QString& idCliente);

    // The rows between the two days, both included.
    static QList<Movimiento> delPeriodo(const QList<Movimiento>& todos, const QDate& desde, const QDate& hasta);

    // The grid's columns in twips, the headings and one grid row per movement.
    static QList<int> anchos();
    static QStringList encabezados();
    static TabRows filas(const QList<Movimiento>& movimientos);
    static QStringList celdas(const Movimiento& movimiento);

    // The rows for a spreadsheet, one column for each kind of value: the kind of each row, the
    // quantity, the price, then what an item came to, what a payment took and gave back as
    // change, what an annulment took off and what an undone payment gave back, each in a column
    // of its own and as a positive amount. What is owed is Importe - Pagado - Anulado + Pago
    // deshecho.
    static SheetTable sheet(const QList<Movimiento>& movimientos);
    static QString claseText(const Movimiento& movimiento);

    // The statements, each bound to the customer's id.
    static QString itemsStatement();
    static QString anuladosStatement();
    static QString diarioStatement();
    static QString pagadosEnDiarioStatement();

    static QString estadoImpago() { return QStringLiteral("Impago"); }
    static QString pagadoEl(const QDate& dia);
    static QString anuladoEl(const QDate& dia);
};
