/*
 * Reads and writes the clientesxarticulos lines of one client, each a quantity of an articulos row
 * bought on a day, unpaid while fechapago holds the zero date. Both unpaid reads run one statement
 * that joins articulos for name and price and computes total as price times quantity, then read
 * columns by positions found once from the record. impagosBloqueados locks the same unpaid rows
 * with FOR UPDATE before reading them, payments set fechapago only on a line still unpaid, and
 * pagadosEl reads the lines paid on one day. Every statement goes through Sql::consulta or
 * Sql::cambio with bound values.
 */
#include "data/salelinerecords.h"

#include "data/datetext.h"
#include "data/numbertext.h"
#include "data/sql.h"
#include "data/writtensum.h"

#include <QSqlRecord>

namespace {

// Unpaid lines of the client in id order; impagos and lista share it, so both see the same rows
// and columns.
QSqlQuery unpaidItems(const QString& idCliente)
{
    return Sql::consulta(SaleLineRecords::statement(), {idCliente});
}

const QString idColumn = QStringLiteral("id");
const QString fechaColumn = QStringLiteral("fecha");
const QString nombreColumn = QStringLiteral("nombre");
const QString cantidadColumn = QStringLiteral("cantidad");
const QString preciovtaColumn = QStringLiteral("preciovta");
const QString totalColumn = QStringLiteral("total");

// Where the statement's columns stand: found by name once, then read by position, as an
// account may hold thousands of items.
struct UnpaidColumns {
    // indexOf gives -1 for a name the record lacks, so each position is checked only by the reads
    // that use it.
    explicit UnpaidColumns(const QSqlRecord& record)
        : id(record.indexOf(idColumn)), fecha(record.indexOf(fechaColumn)), nombre(record.indexOf(nombreColumn)),
          cantidad(record.indexOf(cantidadColumn)), preciovta(record.indexOf(preciovtaColumn)),
          total(record.indexOf(totalColumn))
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

// Only id and total per line, the two columns paymentColumns names.
QList<ItemImpago> SaleLineRecords::impagos(const QString& idCliente)
{
    QSqlQuery query = unpaidItems(idCliente);
    const UnpaidColumns at(query.record());
    QList<ItemImpago> items;
    while (query.next()) {
        items.append({query.value(at.id), query.value(at.total)});
    }
    return items;
}

// The lock's own result rows are thrown away; only the locks it takes matter.
QList<ItemImpago> SaleLineRecords::impagosBloqueados(const QString& idCliente)
{
    // Locking first means the read that follows, the transaction's first plain one, sees every
    // payment committed before the lock was granted.
    Sql::consulta(lockStatement(), {idCliente});
    return impagos(idCliente);
}

SaleLineRecords::Lista SaleLineRecords::lista(const QString& idCliente)
{
    QSqlQuery query = unpaidItems(idCliente);
    const UnpaidColumns at(query.record());
    Lista lista;
    // Reserved from the result's row count, so an account with thousands of lines does not regrow
    // both lists row by row.
    lista.filas.reserveRows(query.size());
    lista.ids.reserve(query.size());
    // debe keeps the running sum of the totals as they are written; spare is handed to every
    // addValue call and kept across rows.
    WrittenSum debe;
    QString spare;
    while (query.next()) {
        // ids stays parallel to filas: row n of the table is the line ids[n].
        lista.ids.append(query.value(at.id));
        lista.filas.startRow();
        lista.filas.addCell(DateText::shortDate(query.value(at.fecha)));
        lista.filas.addCell(u"   ", query.value(at.nombre).toString());
        lista.filas.addNumber(query.value(at.cantidad));
        lista.filas.addNumber(query.value(at.preciovta));
        const QVariant amount = query.value(at.total);
        // The total cell shows the text addValue returns for this amount while adding it to debe.
        lista.filas.addCell(debe.addValue(amount, spare));
    }
    // The sum of every total, as text, once the last row is read.
    lista.debe = debe.text();
    return lista;
}

QString SaleLineRecords::statement()
{
    // Unpaid lines carry the zero date in fechapago. Price comes from articulos at read time, so
    // total follows the article's present price: 3 units at 2.50 give 7.50.
    return QStringLiteral(
        "SELECT clientesxarticulos.id,clientesxarticulos.fecha,clientesxarticulos.cantidad,"
        "articulos.nombre,articulos.preciovta, (articulos.preciovta *clientesxarticulos.cantidad)AS total "
        "FROM clientesxarticulos,articulos WHERE clientesxarticulos.id_cliente=? "
        "AND clientesxarticulos.fechapago='0000-00-00' AND clientesxarticulos.id_articulo=articulos.id "
        "ORDER BY clientesxarticulos.id;");
}

QString SaleLineRecords::lockStatement()
{
    // Same filter and id order as statement; FOR UPDATE makes other transactions wait on these
    // rows until this one ends.
    return QStringLiteral("SELECT id FROM clientesxarticulos WHERE id_cliente=? AND fechapago='0000-00-00' "
                          "ORDER BY id FOR UPDATE;");
}

QStringList SaleLineRecords::listColumns()
{
    // The cells lista writes, in the same order; id is kept apart in ids.
    return {fechaColumn, nombreColumn, cantidadColumn, preciovtaColumn, totalColumn};
}

QStringList SaleLineRecords::paymentColumns()
{
    return {idColumn, totalColumn};
}

bool SaleLineRecords::marcarPagado(const QVariant& id, const QString& fechaPago)
{
    return Sql::cambio(payStatement(), {fechaPago, id}) == 1;
}

QString SaleLineRecords::payStatement()
{
    // The zero-date condition leaves a line that is already paid untouched.
    return QStringLiteral("UPDATE clientesxarticulos SET fechapago=?  WHERE id=? AND fechapago='0000-00-00';");
}

void SaleLineRecords::agregarLinea(const QString& cliente, const QString& articulo, const QString& fecha,
                                   const QString& cantidad)
{
    Sql::cambio(lineStatement(), {cliente, articulo, fecha, cantidad});
}

QString SaleLineRecords::lineStatement()
{
    // NULL lets the server choose the id, the bound values fill the next four columns in the
    // table's order, and fechapago starts at the zero date, so the line reads as unpaid.
    return QStringLiteral("INSERT INTO clientesxarticulos VALUES(NULL,?,?,?,?,'0000-00-00');");
}

QList<ItemPagado> SaleLineRecords::pagadosEl(const QString& idCliente, const QDate& dia)
{
    // Payments write the day as year-month-day without leading zeros; look it up the same way.
    QSqlQuery query = Sql::consulta(paidOnStatement(), {idCliente, DateText::paymentDate(dia)});
    // Positions are found by name once, as UnpaidColumns does, but this statement also has
    // fechapago.
    const QSqlRecord columns = query.record();
    const int fecha = columns.indexOf(fechaColumn);
    const int fechapago = columns.indexOf(QStringLiteral("fechapago"));
    const int nombre = columns.indexOf(nombreColumn);
    const int cantidad = columns.indexOf(cantidadColumn);
    const int preciovta = columns.indexOf(preciovtaColumn);
    const int total = columns.indexOf(totalColumn);
    QList<ItemPagado> items;
    while (query.next()) {
        items.append({query.value(fecha), query.value(fechapago), query.value(nombre).toString(),
                      query.value(cantidad), query.value(preciovta), query.value(total)});
    }
    return items;
}

QString SaleLineRecords::paidOnStatement()
{
    // fechapago is matched by equality with the day's text, so only payments written in that same
    // form are found.
    return QStringLiteral(
        "SELECT clientesxarticulos.fecha,clientesxarticulos.cantidad,articulos.nombre,"
        "articulos.preciovta,(articulos.preciovta *clientesxarticulos.cantidad)AS total, "
        "clientesxarticulos.fechapago FROM clientesxarticulos,articulos "
        "WHERE clientesxarticulos.id_cliente=? AND clientesxarticulos.fechapago=? "
        "AND clientesxarticulos.id_articulo=articulos.id;");
}
