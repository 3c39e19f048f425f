// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What one customer's payments settled on a day: how many items and what they come to.
struct Cobro {
    QString idCliente;
    QString nombre;   // for a customer deleted since, deletedCustomerText
    QString cargo;
    int items = 0;
    QString importe;  // plain decimal text
};

// The day's takings: every payment settled that day, per customer, with the total the drawer
// should hold beyond its float, and the sales recorded that day.
struct Caja {
    QDate dia;
    QList<Cobro> cobros;
    int itemsCobrados = 0;
    QString totalCobrado = QStringLiteral("0");
    int lineasVendidas = 0;
    QString totalVendido = QStringLiteral("0");
};

// The statements of the day's takings. Amounts are added up item after item as written text,
// the way the account screen and the paid-today listing add them up; an item counts at its
// article's current price, and an item whose article no longer exists has no price and is left
// out, as everywhere else in the program. Failures throw DbError.
class TakingsRecords {
public:
    static Caja delDia(const QDate& dia);

    // The items paid on the day, customer by customer; bound to the day as a payment writes it.
    static QString paidStatement();
    // The lines sold on the day; bound to the day as a sale writes it.
    static QString soldStatement();

    // The takings as rows of a spreadsheet: one row per customer, then the total settled and
    // the day's sales; and the heading row.
    static QStringList csvHeading();
    static QList<QStringList> csvRows(const Caja& caja);

    // The texts of the two closing rows.
    static QString totalCobradoText();
    static QString ventasDelDiaText();
    static QString deletedCustomerText(const QString& id);
};
