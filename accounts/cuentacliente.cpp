#include "accounts/cuentacliente.h"

#include "data/sql.h"
#include "toolkit/datetext.h"
#include "toolkit/numbertext.h"

#include <QSqlRecord>

namespace {

QSqlQuery unpaidItems(const QString& idCliente)
{
    return Sql::consulta(
        QStringLiteral("SELECT clientesxarticulos.id,clientesxarticulos.fecha,clientesxarticulos.cantidad,"
                       "articulos.nombre,articulos.preciovta, (articulos.preciovta *clientesxarticulos.cantidad)AS total "
                       "FROM clientesxarticulos,articulos WHERE clientesxarticulos.id_cliente=? "
                       "AND clientesxarticulos.fechapago='0000-00-00' AND clientesxarticulos.id_articulo=articulos.id "
                       "ORDER BY clientesxarticulos.id;"),
        {idCliente});
}

} // namespace

QList<ItemImpago> CuentaCliente::impagos(const QString& idCliente)
{
    QSqlQuery query = unpaidItems(idCliente);
    // Columns are found by name once, then read by position: an account may hold thousands of items.
    const QSqlRecord columns = query.record();
    const int id = columns.indexOf(QStringLiteral("id"));
    const int fecha = columns.indexOf(QStringLiteral("fecha"));
    const int nombre = columns.indexOf(QStringLiteral("nombre"));
    const int cantidad = columns.indexOf(QStringLiteral("cantidad"));
    const int preciovta = columns.indexOf(QStringLiteral("preciovta"));
    const int total = columns.indexOf(QStringLiteral("total"));
    QList<ItemImpago> items;
    while (query.next()) {
        items.append({query.value(id), query.value(fecha), query.value(nombre).toString(), query.value(cantidad),
                      query.value(preciovta), query.value(total)});
    }
    return items;
}

CuentaCliente::Lista CuentaCliente::lista(const QString& idCliente)
{
    QSqlQuery query = unpaidItems(idCliente);
    const QSqlRecord columns = query.record();
    const int fecha = columns.indexOf(QStringLiteral("fecha"));
    const int nombre = columns.indexOf(QStringLiteral("nombre"));
    const int cantidad = columns.indexOf(QStringLiteral("cantidad"));
    const int preciovta = columns.indexOf(QStringLiteral("preciovta"));
    const int total = columns.indexOf(QStringLiteral("total"));
    Lista lista;
    lista.filas.reserveRows(query.size());
    // The amount owed has always been added up as text: after every item it is the value of
    // the sum as written.
    double debe = 0;
    QString spare;
    while (query.next()) {
        lista.filas.startRow();
        lista.filas.addCell(DateText::shortDate(query.value(fecha)));
        lista.filas.addCell(u"   ", query.value(nombre).toString());
        lista.filas.addNumber(query.value(cantidad));
        lista.filas.addNumber(query.value(preciovta));
        const QVariant amount = query.value(total);
        const QStringView amountText = NumberText::fromValueView(amount, spare);
        lista.filas.addCell(amountText);
        debe = NumberText::asWritten(debe + NumberText::leadingNumber(amountText));
    }
    lista.debe = NumberText::fromDouble(debe);
    return lista;
}
