#include "printing/paidtodaystatement.h"

#include "data/sql.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"
#include "printing/frame/printvalue.h"
#include "data/datetext.h"
#include "data/numbertext.h"

#include <QSqlRecord>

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

    // Payments write the day as year-month-day without leading zeros; look it up the same way.
    QSqlQuery items = Sql::consulta(
        QStringLiteral("SELECT clientesxarticulos.fecha,clientesxarticulos.cantidad,articulos.nombre,"
                       "articulos.preciovta,(articulos.preciovta *clientesxarticulos.cantidad)AS total, "
                       "clientesxarticulos.fechapago FROM clientesxarticulos,articulos "
                       "WHERE clientesxarticulos.id_cliente=? AND clientesxarticulos.fechapago=? "
                       "AND clientesxarticulos.id_articulo=articulos.id;"),
        {customerId_, DateText::paymentDate(today_)});

    const QSqlRecord columns = items.record();
    const int fecha = columns.indexOf(QStringLiteral("fecha"));
    const int fechapago = columns.indexOf(QStringLiteral("fechapago"));
    const int nombre = columns.indexOf(QStringLiteral("nombre"));
    const int cantidad = columns.indexOf(QStringLiteral("cantidad"));
    const int preciovta = columns.indexOf(QStringLiteral("preciovta"));
    const int totalColumn = columns.indexOf(QStringLiteral("total"));
    QString sum = QStringLiteral("0");
    while (items.next()) {
        const QVariant total = items.value(totalColumn);
        // The article name starts one column right of its heading.
        frame.addRow({{4, PrintValue::date(items.value(fecha))},
                      {20, PrintValue::date(items.value(fechapago))},
                      {37, items.value(nombre).toString()},
                      {60, PrintValue::number(items.value(cantidad))},
                      {70, PrintValue::number(items.value(preciovta))},
                      {90, PrintValue::number(total)}});
        sum = NumberText::fromDouble(NumberText::leadingNumber(sum)
                                     + NumberText::leadingNumber(NumberText::fromValue(total)));
    }
    totalpagado_ = sum;
    frame.setTotal(totalpagado_);
    return frame.document();
}

PrintResult PaidTodayStatement::print()
{
    return PrintJob(document()).print();
}
