#include "bench/statements.h"

namespace Statements {

QString customers()
{
    return QStringLiteral("SELECT * FROM clientes WHERE nombre  LIKE ? ORDER BY nombre;");
}

QStringList customerColumns()
{
    return {QStringLiteral("id"), QStringLiteral("nombre"), QStringLiteral("telefono")};
}

QString articles()
{
    return QStringLiteral("SELECT * FROM articulos WHERE codigo  LIKE ? ORDER BY codigo;");
}

QStringList articleColumns()
{
    return {QStringLiteral("id"), QStringLiteral("codigo"), QStringLiteral("nombre"), QStringLiteral("preciovta")};
}

QString articleByCode()
{
    return QStringLiteral("SELECT * FROM articulos where codigo=?;");
}

QStringList articleByCodeColumns()
{
    return articleColumns();
}

QString unpaidItems()
{
    return QStringLiteral(
        "SELECT clientesxarticulos.id,clientesxarticulos.fecha,clientesxarticulos.cantidad,"
        "articulos.nombre,articulos.preciovta, (articulos.preciovta *clientesxarticulos.cantidad)AS total "
        "FROM clientesxarticulos,articulos WHERE clientesxarticulos.id_cliente=? "
        "AND clientesxarticulos.fechapago='0000-00-00' AND clientesxarticulos.id_articulo=articulos.id "
        "ORDER BY clientesxarticulos.id;");
}

QStringList unpaidColumns()
{
    return {QStringLiteral("id"),     QStringLiteral("fecha"),     QStringLiteral("cantidad"),
            QStringLiteral("nombre"), QStringLiteral("preciovta"), QStringLiteral("total")};
}

QString payItem()
{
    return QStringLiteral("UPDATE clientesxarticulos SET fechapago=?  WHERE id=?;");
}

QString saleLine()
{
    return QStringLiteral("INSERT INTO clientesxarticulos VALUES(NULL,?,?,?,?,'0000-00-00');");
}

} // namespace Statements
