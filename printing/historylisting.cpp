// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/historylisting.h"

#include "core/datetext.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"

HistoryListing::HistoryListing(const QList<Movimiento>& movimientos, const QString& customerName, const QDate& desde,
                               const QDate& hasta)
    : movimientos_(movimientos), customerName_(customerName), desde_(desde), hasta_(hasta)
{
}

PrintDocument HistoryListing::document() const
{
    const QStringList headings = HistoryRecords::encabezados();
    // These are the left columns of the headings and the cells: heading i and cell i both use
    // columns[i], so HistoryRecords must give at most six of each.
    constexpr int columns[] = {4, 16, 54, 62, 71, 81};
    QList<PrintItem> heading;
    for (int i = 0; i < headings.size(); ++i)
        heading.append({columns[i], headings[i]});
    // The title names the customer and both ends of the period in short date form; each QDate is
    // wrapped in a QVariant for DateText.
    ListingFrame frame(QStringLiteral("Historial de ") + customerName_ + QStringLiteral(" del ")
                           + DateText::shortDate(QVariant(desde_)) + QStringLiteral(" al ")
                           + DateText::shortDate(QVariant(hasta_)),
                       heading);
    for (const Movimiento& movimiento : movimientos_) {
        const QStringList cells = HistoryRecords::celdas(movimiento);
        QList<PrintItem> row;
        for (int i = 0; i < cells.size(); ++i)
            row.append({columns[i], cells[i]});
        frame.addRow(row);
    }
    return frame.document();
}

PrintResult HistoryListing::print() const
{
    // Each call builds a fresh document and hands it to a PrintJob, which sends it to the printer
    // or to a PDF file as PrintTarget says.
    return PrintJob(document()).print();
}
