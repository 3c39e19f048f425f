// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/debtorslisting.h"

#include "data/datetext.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"

DebtorsListing::DebtorsListing(const ListaDeudores& lista, const QString& grupo, const QDate& today)
    : lista_(lista), grupo_(grupo), today_(today)
{
}

QString DebtorsListing::subtotalText(const QString& cargo)
{
    return QStringLiteral("Subtotal ") + cargo;
}

PrintDocument DebtorsListing::document() const
{
    QString title = QStringLiteral("Listado de Deudores al día ") + DateText::shortDate(today_);
    if (!grupo_.isEmpty())
        title += QStringLiteral(" - ") + grupo_;
    ListingFrame frame(title, {{4, QStringLiteral("Nombre")},
                               {40, QStringLiteral("Grupo")},
                               {56, QStringLiteral("Teléfono")},
                               {70, QStringLiteral("Art.")},
                               {76, QStringLiteral("Debe")},
                               {88, QStringLiteral("Desde")}});
    for (const GrupoDeudor& grupo : lista_.grupos) {
        for (const Deudor& deudor : grupo.deudores) {
            frame.addRow({{4, deudor.nombre},
                          {40, deudor.cargo},
                          {56, deudor.telefono},
                          {70, QString::number(deudor.items)},
                          {76, deudor.debe},
                          {88, DateText::shortDate(deudor.desde)}});
        }
        frame.addRow({{40, subtotalText(grupo.cargo)}, {76, grupo.subtotal}});
    }
    frame.setTotal(lista_.total);
    return frame.document();
}

PrintResult DebtorsListing::print() const
{
    return PrintJob(document()).print();
}
