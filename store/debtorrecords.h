// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sheettable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// A customer who owes something: who it is, how many items are unpaid, what they come to and
// the day of the oldest of them.
struct Deudor {
    QString id;
    QString nombre;
    QString cargo;
    QString telefono;
    int items = 0;
    QString debe;    // plain decimal text, as the account screen shows it
    QVariant desde;  // the day of the oldest unpaid item, as the database gives it
};

// The debtors of one group, with what the group owes.
struct GrupoDeudor {
    QString cargo;
    QList<Deudor> deudores;
    QString subtotal;
};

// Every debtor by group, then by name, with the subtotal of each group and the total.
struct ListaDeudores {
    QList<GrupoDeudor> grupos;
    QString total = QStringLiteral("0");
    int cantidad() const;
};

// The statements of the debtors list. The amount a customer owes is added up exactly as the
// account screen adds it up (SaleLineRecords::lista): the same unpaid items (an item whose
// article no longer exists is not owed), in the order they were sold, one after the other as
// written text. Failures throw DbError.
class DebtorRecords {
public:
    // Every customer who owes more than nothing; of one group only when a group is given.
    static ListaDeudores deudores(const std::optional<QString>& cargo = std::nullopt);

    // The groups the customers belong to, in order.
    static QStringList grupos();

    // The unpaid items of every customer, customer by customer, in the order they were sold.
    static QString itemsStatement();
    // The customers by group and name; with a group, bound to it.
    static QString customersStatement(bool oneGroup);

    // The list for a spreadsheet: one row per debtor, the amount owed as an amount and the
    // oldest day as a date; each group's subtotal and the total, with how many owe, as its totals.
    static SheetTable sheet(const ListaDeudores& lista);
    static QString subtotalText(const QString& cargo);
    static QString totalText();
};
