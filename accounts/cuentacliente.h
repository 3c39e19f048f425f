#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One sold item the customer has not paid yet, with its values as the database gives them.
struct ItemImpago {
    QVariant id;
    QVariant fecha;
    QString nombre;
    QVariant cantidad;
    QVariant preciovta;
    QVariant total;  // unit price times quantity
};

// What a customer owes: the unpaid items, in the order they were sold. An item whose article
// no longer exists is left out, and so is not owed.
class CuentaCliente {
public:
    static QList<ItemImpago> impagos(const QString& idCliente);
};
