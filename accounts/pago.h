#pragma once

#include <QDate>
#include <QString>

// Takes a payment: the customer's unpaid items that the amount covers are marked paid on the
// given day, all of them or, when anything fails, none (the failure is thrown as DbError).
class Pago {
public:
    // Returns the change.
    static double registrar(const QString& idCliente, float monto, const QDate& dia);

    // The statement that marks one item paid: the day, then the item's id.
    static QString statement();
};
