// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/takingslisting.h"

#include "core/datetext.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"

TakingsListing::TakingsListing(const Caja& caja) : caja_(caja)
{
}

PrintDocument TakingsListing::document() const
{
    // Room for a name of 40 letters, a group, the items and an amount up to 999999.99.
    enum Column { nombre = 2, cargo = 46, items = 66, importe = 74 };
    // Unlike the other listings here, this one passes ListingFrame::reportLayout as its layout.
    ListingFrame frame(QStringLiteral("Caja del día ") + DateText::shortDate(caja_.dia),
                       {{nombre, QStringLiteral("Cliente")},
                        {cargo, QStringLiteral("Grupo")},
                        {items, QStringLiteral("Art.")},
                        {importe, QStringLiteral("Importe")}},
                       ListingFrame::reportLayout);
    // There is one row per payment, in the order Caja holds them; the item count becomes text
    // through QString::number.
    for (const Cobro& cobro : caja_.cobros)
        frame.addRow({{nombre, cobro.nombre}, {cargo, cobro.cargo}, {items, QString::number(cobro.items)},
                      {importe, cobro.importe}});
    // The three summary lines fill only the name, items and amount columns; the group column stays
    // empty for them.
    frame.addRow({{nombre, TakingsRecords::totalCobradoText()},
                  {items, QString::number(caja_.itemsCobrados)},
                  {importe, caja_.totalCobrado}});
    frame.addRow({{nombre, TakingsRecords::ventasDelDiaText()},
                  {items, QString::number(caja_.lineasVendidas)},
                  {importe, caja_.totalVendido}});
    frame.addRow({{nombre, TakingsRecords::anuladasDelDiaText()},
                  {items, QString::number(caja_.lineasAnuladas)},
                  {importe, caja_.totalAnulado}});
    // The frame's total repeats the settled amount of the first summary line; the sales and
    // annulled amounts never enter it.
    frame.setTotal(caja_.totalCobrado);
    return frame.document();
}

PrintResult TakingsListing::print() const
{
    return PrintJob(document()).print();
}
