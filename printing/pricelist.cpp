// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/pricelist.h"

#include "core/datetext.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"

PriceList::PriceList(const QList<QStringList>& rows, const QDate& today) : rows_(rows), today_(today) {}

PrintDocument PriceList::document() const
{
    ListingFrame frame(QStringLiteral("Listado Total de Articulos al día ") + DateText::shortDate(today_),
                       {{4, QStringLiteral("Codigo.")}, {20, QStringLiteral("Detalle")}, {60, QStringLiteral("Precio")}});
    // Cell 0 holds the article's id, which is not printed.
    for (const QStringList& row : rows_)
        frame.addRow({{4, row.value(1)}, {20, row.value(2)}, {60, row.value(3)}});
    return frame.document();
}

PrintResult PriceList::print() const
{
    // Each call lays out the document again and prints it as one job through PrintJob, which
    // chooses the printer or a PDF file from PrintTarget.
    return PrintJob(document()).print();
}
