#include "printing/pricelist.h"

#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"
#include "data/datetext.h"
#include "toolkit/flexgrid.h"

PriceList::PriceList(const FlexGrid& grid, const QDate& today) : grid_(grid), today_(today) {}

PrintDocument PriceList::document() const
{
    ListingFrame frame(QStringLiteral("Listado Total de Articulos al día ") + DateText::shortDate(today_),
                       {{4, QStringLiteral("Codigo.")}, {20, QStringLiteral("Detalle")}, {60, QStringLiteral("Precio")}});
    // Column 0 holds the article's id, which is not printed.
    const int rows = grid_.Rows();
    for (int row = 0; row < rows; ++row)
        frame.addRow({{4, grid_.TextMatrix(row, 1)}, {20, grid_.TextMatrix(row, 2)}, {60, grid_.TextMatrix(row, 3)}});
    return frame.document();
}

PrintResult PriceList::print() const
{
    return PrintJob(document()).print();
}
