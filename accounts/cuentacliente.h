#pragma once

#include "data/tabrows.h"

#include <QList>
#include <QString>
#include <QVariant>

// One sold item the customer has not paid yet, as a payment needs it: its id and what it costs
// (unit price times quantity), as the database gives them.
struct ItemImpago {
    QVariant id;
    QVariant total;
};

// What a customer owes: the unpaid items, in the order they were sold. An item whose article
// no longer exists is left out, and so is not owed.
class CuentaCliente {
public:
    static QList<ItemImpago> impagos(const QString& idCliente);

    // The same, inside a payment's transaction: the customer's unpaid items are locked first
    // (only they, not the articles, which other tills' payments read too), then read. Another
    // till's payment or sale for this customer waits until the transaction ends.
    static QList<ItemImpago> impagosBloqueados(const QString& idCliente);

    // The unpaid items as the account screen lists them, one grid row each: the day of the sale,
    // the article's name after three blanks, the quantity, the unit price and the total as plain
    // decimal text. With them the amount owed, added up item after item as written text.
    struct Lista {
        TabRows filas;
        QString debe;
        QVariantList ids;  // the items' ids, row by row
    };
    static Lista lista(const QString& idCliente);

    // The statement both read, bound to the customer's id: id, fecha, cantidad, nombre,
    // preciovta and total of every unpaid item.
    static QString statement();

    // Locks the customer's unpaid items, bound to the customer's id.
    static QString lockStatement();
};
