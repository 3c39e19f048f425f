// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/debtorslisting.h"

#include "core/datetext.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"

// Holds its own copy of the list, so the document reflects the list as it was when the listing was
// made. The group name is used only in the title.
DebtorsListing::DebtorsListing(const ListaDeudores& lista, const QString& grupo, const QDate& today)
    : lista_(lista), grupo_(grupo), today_(today)
{
}

QString DebtorsListing::subtotalText(const QString& cargo)
{
    return DebtorRecords::subtotalText(cargo);
}

PrintDocument DebtorsListing::document() const
{
    // With grupo_ empty, the title ends at the date. Otherwise " - " and the group name follow it.
    QString title = QStringLiteral("Listado de Deudores al día ") + DateText::shortDate(today_);
    if (!grupo_.isEmpty())
        title += QStringLiteral(" - ") + grupo_;
    // Room for a name of 40 letters, a group, a telephone of 15, the items, an amount up to
    // 999999.99 and a date, each row on one line.
    enum Column { nombre = 2, cargo = 46, telefono = 62, items = 80, debe = 86, desde = 98 };
    // reportLayout prints the rows at 8 points and the total at column 40, narrower than the
    // 10-point default.
    ListingFrame frame(title,
                       {{nombre, QStringLiteral("Nombre")},
                        {cargo, QStringLiteral("Grupo")},
                        {telefono, QStringLiteral("Teléfono")},
                        {items, QStringLiteral("Art.")},
                        {debe, QStringLiteral("Debe")},
                        {desde, QStringLiteral("Desde")}},
                       ListingFrame::reportLayout);
    // Groups and their debtors print in the list's own order, with one row per debtor.
    for (const GrupoDeudor& grupo : lista_.grupos) {
        for (const Deudor& deudor : grupo.deudores) {
            frame.addRow({{nombre, deudor.nombre},
                          {cargo, deudor.cargo},
                          {telefono, deudor.telefono},
                          {items, QString::number(deudor.items)},
                          {debe, deudor.debe},
                          {desde, DateText::shortDate(deudor.desde)}});
        }
        // The subtotal row fills only two columns: its label under Grupo and the amount under
        // Debe, so it lines up with the debtors' amounts.
        frame.addRow({{cargo, subtotalText(grupo.cargo)}, {debe, grupo.subtotal}});
    }
    // The total is always set, so the listing ends with a total line even when the list has no
    // groups.
    frame.setTotal(lista_.total);
    return frame.document();
}

PrintResult DebtorsListing::print() const
{
    return PrintJob(document()).print();
}
