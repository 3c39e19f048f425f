#include "accounts/cuentacliente.h"

#include "data/sql.h"
#include "data/datetext.h"
#include "data/numbertext.h"

#include <QSqlRecord>

namespace {

QSqlQuery unpaidItems(const QString& idCliente)
{
    return Sql::consulta(CuentaCliente::statement(), {idCliente});
}

// Where the statement's columns stand: found by name once, then read by position, as an
// account may hold thousands of items.
struct UnpaidColumns {
    explicit UnpaidColumns(const QSqlRecord& record)
        : id(record.indexOf(QStringLiteral("id"))), fecha(record.indexOf(QStringLiteral("fecha"))),
          nombre(record.indexOf(QStringLiteral("nombre"))), cantidad(record.indexOf(QStringLiteral("cantidad"))),
          preciovta(record.indexOf(QStringLiteral("preciovta"))), total(record.indexOf(QStringLiteral("total")))
    {
    }
    int id;
    int fecha;
    int nombre;
    int cantidad;
    int preciovta;
    int total;
};

} // namespace

QList<ItemImpago> CuentaCliente::impagos(const QString& idCliente)
{
    QSqlQuery query = unpaidItems(idCliente);
    const UnpaidColumns at(query.record());
    QList<ItemImpago> items;
    while (query.next()) {
        items.append({query.value(at.id), query.value(at.total)});
    }
    return items;
}

QList<ItemImpago> CuentaCliente::impagosBloqueados(const QString& idCliente)
{
    // Locking first means the read that follows, the transaction's first plain one, sees every
    // payment committed before the lock was granted.
    Sql::consulta(lockStatement(), {idCliente});
    return impagos(idCliente);
}

CuentaCliente::Lista CuentaCliente::lista(const QString& idCliente)
{
    QSqlQuery query = unpaidItems(idCliente);
    const UnpaidColumns at(query.record());
    Lista lista;
    lista.filas.reserveRows(query.size());
    lista.ids.reserve(query.size());
    // The amount owed has always been added up as text: after every item it is the value of
    // the sum as written.
    double debe = 0;
    QString spare;
    while (query.next()) {
        lista.ids.append(query.value(at.id));
        lista.filas.startRow();
        lista.filas.addCell(DateText::shortDate(query.value(at.fecha)));
        lista.filas.addCell(u"   ", query.value(at.nombre).toString());
        lista.filas.addNumber(query.value(at.cantidad));
        lista.filas.addNumber(query.value(at.preciovta));
        const QVariant amount = query.value(at.total);
        const QStringView amountText = NumberText::fromValueView(amount, spare);
        lista.filas.addCell(amountText);
        debe = NumberText::asWritten(debe + NumberText::leadingNumber(amountText));
    }
    lista.debe = NumberText::fromDouble(debe);
    return lista;
}

QString CuentaCliente::statement()
{
    return QStringLiteral(
        "SELECT clientesxarticulos.id,clientesxarticulos.fecha,clientesxarticulos.cantidad,"
        "articulos.nombre,articulos.preciovta, (articulos.preciovta *clientesxarticulos.cantidad)AS total "
        "FROM clientesxarticulos,articulos WHERE clientesxarticulos.id_cliente=? "
        "AND clientesxarticulos.fechapago='0000-00-00' AND clientesxarticulos.id_articulo=articulos.id "
        "ORDER BY clientesxarticulos.id;");
}

QString CuentaCliente::lockStatement()
{
    return QStringLiteral("SELECT id FROM clientesxarticulos WHERE id_cliente=? AND fechapago='0000-00-00' "
                          "ORDER BY id FOR UPDATE;");
}
