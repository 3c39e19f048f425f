#include "accounts/cuentacliente.h"

#include "data/sql.h"

QList<ItemImpago> CuentaCliente::impagos(const QString& idCliente)
{
    QSqlQuery query = Sql::consulta(
        QStringLiteral("SELECT clientesxarticulos.id,clientesxarticulos.fecha,clientesxarticulos.cantidad,"
                       "articulos.nombre,articulos.preciovta, (articulos.preciovta *clientesxarticulos.cantidad)AS total "
                       "FROM clientesxarticulos,articulos WHERE clientesxarticulos.id_cliente=? "
                       "AND clientesxarticulos.fechapago='0000-00-00' AND clientesxarticulos.id_articulo=articulos.id "
                       "ORDER BY clientesxarticulos.id;"),
        {idCliente});
    QList<ItemImpago> items;
    while (query.next()) {
        items.append({query.value(QStringLiteral("id")), query.value(QStringLiteral("fecha")),
                      query.value(QStringLiteral("nombre")).toString(), query.value(QStringLiteral("cantidad")),
                      query.value(QStringLiteral("preciovta")), query.value(QStringLiteral("total"))});
    }
    return items;
}
