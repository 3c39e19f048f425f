// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/borrado.h"
#include "db/earlyread.h"
#include "core/money.h"
#include "core/tabrows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

class ClientQuery;

// One sold item the customer has not paid yet, as a payment needs it: its id and what it costs
// (the unit price it was sold at times the quantity), as the database gives them.
struct ItemImpago {
    QVariant id;
    QVariant total;
    QVariant preciovta;
    // Stored by a till that keeps no price per line: it reads its article's current price.
    bool sinPrecio = false;
};

// One item paid on a day, as the paid-today listing prints it, with the values as the database
// gives them.
struct ItemPagado {
    QVariant fecha;
    QVariant fechapago;
    QString nombre;
    QVariant cantidad;
    QVariant preciovta;
    QVariant total;
};

// The statements of the clientesxarticulos table: what a customer owes, taking a payment,
// storing a sale, and what was paid on a day. Every value is bound; failures throw DbError.
//
// The unpaid items come in the order they were sold, each at the unit price it was sold at
// (LinePriceRecords). An item whose article no longer exists is left out, and so is not owed.
class SaleLineRecords {
public:
    static QList<ItemImpago> impagos(const QString& idCliente);

    // The same, inside a payment's transaction: the customer's unpaid items are locked first
    // (only they, not the articles, which other tills' payments read too), then read. Another
    // till's payment or sale for this customer waits until the transaction ends. An item with
    // no price of its own keeps from now on the one it was read at.
    static QList<ItemImpago> impagosBloqueados(const QString& idCliente);

    // The unpaid items as the account screen lists them, one grid row each: the day of the sale,
    // the article's name after three blanks, the quantity, the unit price and the total as plain
    // decimal text. With them the amount owed, added up item after item as written text.
    struct Lista {
        TabRows filas;
        QString debe;
        QVariantList ids;  // the items' ids, row by row
        QList<Money> totales;  // what each item comes to as its row shows it, row by row
    };
    static Lista lista(const QString& idCliente);
    // The same list's statement sent ahead (see EarlyRead), read with listaOf.
    static std::unique_ptr<EarlyRead> startLista(const QString& idCliente);
    // The list from the statement, run through the C client. Throws DbError.
    static Lista listaOf(ClientQuery& query);

    // The statement both read, bound to the customer's id: id, fecha, cantidad, nombre,
    // preciovta, total and sinprecio (1 for an item with no price of its own) of every unpaid item.
    static QString statement();
    // The columns of it the account list shows, and those a payment reads.
    static QStringList listColumns();
    static QStringList paymentColumns();

    // Locks the customer's unpaid items, bound to the customer's id.
    static QString lockStatement();

    // Marks one item paid on the day written as a payment writes it, if it is still unpaid.
    // False when it was not (settled meanwhile).
    static bool marcarPagado(const QVariant& id, const QString& fechaPago);
    // That change: the day, then the item's id.
    static QString payStatement();

    // Stores one line of a sale, unpaid: customer, article, the day as a sale writes it, quantity.
    // Returns the new line's id.
    static qint64 agregarLinea(const QString& cliente, const QString& articulo, const QString& fecha,
                             const QString& cantidad);
    static QString lineStatement();

    // Inside a transaction: whether any line names the article, paid or not. Found or not, the
    // place of the article's lines is locked until the transaction ends, so that no sale on
    // another till adds one meanwhile.
    static bool holdArticleLines(const QString& idArticulo);
    // The lines that name the article: every one, and the unpaid items of existing customers,
    // of how many customers and what they come to (hecho stays false).
    static Borrado articleLines(const QString& idArticulo);

    // The customer's items paid on the day, in the order the database gives them.
    static QList<ItemPagado> pagadosEl(const QString& idCliente, const QDate& dia);
    // That query, bound to the customer's id and the day as a payment writes it.
    static QString paidOnStatement();
};
