// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sheettable.h"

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

// The day's takings: every payment settled that day, per customer, then every payment undone
// that day as a negative entry, with the total the drawer should hold beyond its float; the
// sales recorded that day, and apart from them the lines annulled that day.
struct Caja {
    QDate dia;
    QList<Cobro> cobros;
    int itemsCobrados = 0;
    QString totalCobrado = QStringLiteral("0");
    int lineasVendidas = 0;
    QString totalVendido = QStringLiteral("0");
    int lineasAnuladas = 0;
    QString totalAnulado = QStringLiteral("0");
};

// The statements of the day's takings. A payment, an undone payment and an annulment of the
// journal count as the journal wrote them, so the day's figures never change afterwards. Items
// paid with no payment of the journal standing for them (before the journal was kept, or by a
// till of an earlier version) are added up item after item, the way the account screen and the
// paid-today listing add them up, at the price each was sold at (an item whose article no
// longer exists is left out, as everywhere else in the program). The total collected is the
// money the day put into the drawer, whatever mix of tills took it.
// Failures throw DbError.
class TakingsRecords {
public:
    static Caja delDia(const QDate& dia);

    // What was paid on the day, customer by customer: the journal's payments, and the items paid
    // with no payment of the journal standing for them; bound to the day as a payment writes it,
    // then to the day as the journal writes it.
    static QString paidStatement();
    // The journal's payments undone on the day, bound to the day.
    static QString journalStatement();
    // The lines annulled on the day, bound to the day: how many, and what they came to.
    static QString annulledStatement();
    // The lines sold on the day; bound to the day as a sale writes it.
    static QString soldStatement();

    // The takings for a spreadsheet: one row per customer; the total settled, the day's sales and
    // what was annulled as its totals.
    static SheetTable sheet(const Caja& caja);

    // The texts of the three totals.
    static QString totalCobradoText();
    static QString ventasDelDiaText();
    static QString anuladasDelDiaText();
    static QString pagoDeshechoText(const QString& nombre);
    static QString deletedCustomerText(const QString& id);
};
