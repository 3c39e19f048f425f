#include "accounts/cuentacliente.h"

#include "data/sql.h"

#include <QSqlRecord>

QList<ItemImpago> CuentaCliente::impagos(const QString& idCliente)
{
    QSqlQuery query = Sql::consulta(
        QStringLiteral("SELECT clientesxarticulos.id,clientesxarticulos.fecha,clientesxarticulos.cantidad,"
                       "articulos.nombre,articulos.preciovta, (articulos.preciovta *clientesxarticulos.cantidad)AS total "
                       "FROM clientesxarticulos,articulos WHERE clientesxarticulos.id_cliente=? "
                       "AND clientesxarticulos.fechapago='0000-00-00' AND clientesxarticulos.id_articulo=articulos.id "
                       "ORDER BY clientesxarticulos.id;"),
        {idCliente});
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
