// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/unpaidstatement.h"

#include "core/datetext.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"

UnpaidStatement::UnpaidStatement(const QList<QStringList>& rows, const QString& customerName, const QString& owed,
                                 const QDate& today)
    : rows_(rows), customerName_(customerName), owed_(owed), today_(today)
{
}

PrintDocument UnpaidStatement::document() const
{
    ListingFrame frame(QStringLiteral("Listado Total de Articulos de ") + customerName_ + QStringLiteral(" al día ")
                           + DateText::shortDate(today_),
                       {{4, QStringLiteral("Fecha Vta.")},
                        {20, QStringLiteral("Detalle")},
                        {60, QStringLiteral("Cant.")},
                        {70, QStringLiteral("P.Unid.")},
                        {90, QStringLiteral("Total")}});
    for (const QStringList& row : rows_) {
        // Cells are taken by position 0 to 4. A missing cell prints empty through
        // QStringList::value, and any cell past the fifth is not printed.
        frame.addRow({{4, row.value(0)}, {20, row.value(1)}, {60, row.value(2)}, {70, row.value(3)}, {90, row.value(4)}});
    }
    // The total is the owed_ text passed in, printed as given and not summed from the rows, so it
    // need not match their line totals.
    frame.setTotal(owed_);
    return frame.document();
}

PrintResult UnpaidStatement::print() const
{
    return PrintJob(document()).print();
}
