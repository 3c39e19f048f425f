// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/paidtodaystatement.h"

#include "core/datetext.h"
#include "core/numbertext.h"
#include "store/salelinerecords.h"
#include "core/moneysum.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"
#include "printing/frame/printvalue.h"

PaidTodayStatement::PaidTodayStatement(const QString& customerId, const QString& customerName, const QDate& today)
    : customerId_(customerId), customerName_(customerName), today_(today)
{
}

PrintDocument PaidTodayStatement::document()
{
    ListingFrame frame(QStringLiteral("Listado de Articulos de ") + customerName_ + QStringLiteral(" pagados el día ")
                           + DateText::shortDate(today_),
                       {{4, QStringLiteral("Fecha Vta.")},
                        {20, QStringLiteral("Fecha Pgo.")},
                        {36, QStringLiteral("Detalle")},
                        {60, QStringLiteral("Cant.")},
                        {70, QStringLiteral("P.Unid.")},
                        {90, QStringLiteral("Total")}});

    MoneySum sum;
    // The items are read from the database on every call. totalpagado_ is assigned only after this
    // loop, so a failing read leaves it as the previous call left it.
    for (const ItemPagado& item : SaleLineRecords::pagadosEl(customerId_, today_)) {
        // The article name starts one column right of its heading.
        frame.addRow({{4, PrintValue::date(item.fecha)},
                      {20, PrintValue::date(item.fechapago)},
                      {37, item.nombre},
                      {60, PrintValue::number(item.cantidad)},
                      {70, PrintValue::number(item.preciovta)},
                      {90, PrintValue::number(item.total)}});
        // The sum adds the same NumberText form that PrintValue::number pads for the row, so the
        // total agrees with the printed amounts.
        sum.add(NumberText::fromValue(item.total));
    }
    // It is stored as soon as the listing is laid out, so totalpagado() holds it even when
    // printing fails afterwards.
    totalpagado_ = sum.text();
    frame.setTotal(totalpagado_);
    return frame.document();
}

PrintResult PaidTodayStatement::print()
{
    // document() reads the database, so a DbError escapes before any PrintJob exists and nothing
    // reaches the printer.
    return PrintJob(document()).print();
}
