// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/takingslisting.h"

#include "data/datetext.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"

TakingsListing::TakingsListing(const Caja& caja) : caja_(caja)
{
}

PrintDocument TakingsListing::document() const
{
    ListingFrame frame(QStringLiteral("Caja del día ") + DateText::shortDate(caja_.dia),
                       {{4, QStringLiteral("Cliente")},
                        {50, QStringLiteral("Grupo")},
                        {70, QStringLiteral("Art.")},
                        {80, QStringLiteral("Importe")}});
    for (const Cobro& cobro : caja_.cobros)
        frame.addRow({{4, cobro.nombre}, {50, cobro.cargo}, {70, QString::number(cobro.items)}, {80, cobro.importe}});
    frame.addRow({{4, TakingsRecords::totalCobradoText()},
                  {70, QString::number(caja_.itemsCobrados)},
                  {80, caja_.totalCobrado}});
    frame.addRow({{4, TakingsRecords::ventasDelDiaText()},
                  {70, QString::number(caja_.lineasVendidas)},
                  {80, caja_.totalVendido}});
    frame.setTotal(caja_.totalCobrado);
    return frame.document();
}

PrintResult TakingsListing::print() const
{
    return PrintJob(document()).print();
}
