#include "printing/unpaidstatement.h"

#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"
#include "data/datetext.h"
#include "toolkit/flexgrid.h"

UnpaidStatement::UnpaidStatement(const FlexGrid& grid, const QString& customerName, const QString& owed,
                                 const QDate& today)
    : grid_(grid), customerName_(customerName), owed_(owed), today_(today)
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
    const int rows = grid_.Rows();
    for (int row = 0; row < rows; ++row) {
        frame.addRow({{4, grid_.TextMatrix(row, 0)},
                      {20, grid_.TextMatrix(row, 1)},
                      {60, grid_.TextMatrix(row, 2)},
                      {70, grid_.TextMatrix(row, 3)},
                      {90, grid_.TextMatrix(row, 4)}});
    }
    frame.setTotal(owed_);
    return frame.document();
}

PrintResult UnpaidStatement::print() const
{
    return PrintJob(document()).print();
}
