// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/salelinerecords.h"

#include "db/clientquery.h"
#include "core/datetext.h"
#include "core/numbertext.h"
#include "db/sql.h"
#include "core/moneysum.h"
#include "store/linepricerecords.h"

#include <QSet>
#include <QSqlRecord>

namespace {

// Runs the unpaid items' statement through the Qt driver, bound to the customer's id; only impagos
// reads it.
QSqlQuery unpaidItems(const QString& idCliente)
{
    return Sql::consulta(SaleLineRecords::statement(), {idCliente});
}

// These are the aliases the SELECT statements give their columns, and listColumns and
// paymentColumns hand them out too, so renaming one means renaming it in both places.
const QString idColumn = QStringLiteral("id");
const QString fechaColumn = QStringLiteral("fecha");
const QString nombreColumn = QStringLiteral("nombre");
const QString cantidadColumn = QStringLiteral("cantidad");
const QString preciovtaColumn = QStringLiteral("preciovta");
const QString totalColumn = QStringLiteral("total");

// Where the statement's columns stand: found by name once, then read by position, as an
// account may hold thousands of items.
struct UnpaidColumns {
    // QSqlRecord::indexOf gives -1 for a name the record lacks, so a column missing from the
    // statement leaves its position at -1.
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

// A day as the server writes it (2024-03-01); no valid day for anything else (a zero date).
QDate isoDay(QStringView text)
{
    // Reads `count` digits from `from` as a number, or -1 at the first character outside 0 to 9; a
    // -1 month or day makes the QDate below invalid.
    const auto digits = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    // Only text shaped as ten characters with dashes at 4 and 7 is read by hand; any other shape
    // goes to Qt's ISO parsing.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return QDate::fromString(text.toString(), Qt::ISODate);
    return QDate(digits(0, 4), digits(5, 2), digits(8, 2));
}

} // namespace

// Gives the items in the statement's order, by id, each value as the Qt driver returns it; no
// money is added up here.
QList<ItemImpago> SaleLineRecords::impagos(const QString& idCliente)
{
    QSqlQuery query = unpaidItems(idCliente);
    const UnpaidColumns at(query.record());
    // sinprecio is looked up on its own because UnpaidColumns holds only the columns the account
    // list and payments share; the statement's IS NULL gives it as 1 or 0.
    const int sinPrecio = query.record().indexOf(QStringLiteral("sinprecio"));
    QList<ItemImpago> items;
    while (query.next()) {
        items.append({query.value(at.id), query.value(at.total), query.value(at.preciovta),
                      query.value(sinPrecio).toInt() == 1});
    }
    return items;
}

QList<ItemImpago> SaleLineRecords::impagosBloqueados(const QString& idCliente)
{
    // Locking first means the read that follows, the transaction's first plain one, sees every
    // payment committed before the lock was granted. An item stored by a till of an earlier
    // version keeps from now on the price it is listed and settled at.
    Sql::consulta(lockStatement(), {idCliente});
    const QList<ItemImpago> items = impagos(idCliente);
    // Each item with no price of its own, paired with its id as a number and the unit price just
    // read for it.
    QList<std::pair<qint64, QVariant>> unpriced;
    for (const ItemImpago& item : items) {
        if (item.sinPrecio)
            unpriced.append({item.id.toLongLong(), item.preciovta});
    }
    LinePriceRecords::keep(unpriced);
    return items;
}

SaleLineRecords::Lista SaleLineRecords::lista(const QString& idCliente)
{
    // Read through the C client: an account may hold thousands of items, and the driver would
    // make each of their decimals a double first.
    Lista lista;
    Sql::leer(statement(), [&](const QSqlDatabase& db) {
        ClientQuery query(db, statement(), {idCliente});
        lista = listaOf(query);
    });
    return lista;
}

std::unique_ptr<EarlyRead> SaleLineRecords::startLista(const QString& idCliente)
{
    return std::make_unique<EarlyRead>(statement(), QVariantList{idCliente});
}

// Columns are found by name once, before the rows; each row adds five grid cells in listColumns'
// order, plus one entry each to ids and totales.
SaleLineRecords::Lista SaleLineRecords::listaOf(ClientQuery& query)
{
    const int id = query.column(idColumn);
    const int fecha = query.column(fechaColumn);
    const int nombre = query.column(nombreColumn);
    const int cantidad = query.column(cantidadColumn);
    const int preciovta = query.column(preciovtaColumn);
    const int total = query.column(totalColumn);
    Lista lista;
    // Adds every row's total as it goes; its text after the last row is the amount owed.
    MoneySum debe;
    QString spare;
    while (query.next()) {
        lista.ids.append(query.text(id).toInt());
        lista.filas.startRow();
        // As the driver gives a date: a zero date is no valid day.
        const QStringView day = query.text(fecha);
        lista.filas.addCell(DateText::shortDate(day.isNull() ? QVariant() : QVariant(isoDay(day))));
        lista.filas.addCell(u"   ", query.text(nombre));
        lista.filas.addNumber(query.text(cantidad));
        lista.filas.addNumber(query.text(preciovta));
        const QStringView amount = query.text(total);
        // With a running 10.00 and a row of 2.50, before is 10.00, and the row's entry in totales
        // comes to 2.50.
        const Money before = debe.total();
        // A total the driver gives as plain decimal text is added and shown as that text; a null
        // total, or one in any other form, goes through addValue as a string or an invalid
        // QVariant, and the cell shows what addValue returns.
        if (const std::optional<QStringView> plain = NumberText::plainDecimal(amount); plain && !amount.isNull()) {
            debe.add(*plain);
            lista.filas.addCell(*plain);
        } else {
            lista.filas.addCell(debe.addValue(amount.isNull() ? QVariant() : QVariant(amount.toString()), spare));
        }
        // What the item adds is what the row shows.
        lista.totales.append(debe.total() - before);
    }
    lista.debe = debe.text();
    return lista;
}

// Built once, on first call. LinePriceRecords::price() appears twice, alone as preciovta and times
// cantidad as total, so both come from the same price. LinePriceRecords::join() sits straight
// between 'articulos.id' and 'WHERE', with no blank added here.
QString SaleLineRecords::statement()
{
    // Each item at the price it was sold at (or repriced to), not the article's price today.
    static const QString text =
        QStringLiteral("SELECT clientesxarticulos.id,clientesxarticulos.fecha,clientesxarticulos.cantidad,"
                       "articulos.nombre,")
        + LinePriceRecords::price() + QStringLiteral(" AS preciovta, (") + LinePriceRecords::price()
        + QStringLiteral(" *clientesxarticulos.cantidad)AS total,preciosventa.id IS NULL AS sinprecio "
                         "FROM clientesxarticulos JOIN articulos ON clientesxarticulos.id_articulo=articulos.id")
        + LinePriceRecords::join()
        + QStringLiteral("WHERE clientesxarticulos.id_cliente=? AND clientesxarticulos.fechapago='0000-00-00' "
                         "ORDER BY clientesxarticulos.id;");
    return text;
}

// Takes row locks on clientesxarticulos only, in id order; its rows are never read, since only the
// locks matter to impagosBloqueados.
QString SaleLineRecords::lockStatement()
{
    return QStringLiteral("SELECT id FROM clientesxarticulos WHERE id_cliente=? AND fechapago='0000-00-00' "
                          "ORDER BY id FOR UPDATE;");
}

// The order follows the cells listaOf adds to each row, not the SELECT's order: nombre comes
// before cantidad here.
QStringList SaleLineRecords::listColumns()
{
    return {fechaColumn, nombreColumn, cantidadColumn, preciovtaColumn, totalColumn};
}

QStringList SaleLineRecords::paymentColumns()
{
    return {idColumn, totalColumn};
}

bool SaleLineRecords::marcarPagado(const QVariant& id, const QString& fechaPago)
{
    // True only when exactly one row changed; an item already paid, or an id that matches none,
    // changes nothing and gives false.
    return Sql::cambio(payStatement(), {fechaPago, id}) == 1;
}

QString SaleLineRecords::payStatement()
{
    // The zero-date condition keeps a second payment of the same item from rewriting its paid day.
    return QStringLiteral("UPDATE clientesxarticulos SET fechapago=?  WHERE id=? AND fechapago='0000-00-00';");
}

qint64 SaleLineRecords::agregarLinea(const QString& cliente, const QString& articulo, const QString& fecha,
                                     const QString& cantidad)
{
    return Sql::alta(lineStatement(), {cliente, articulo, fecha, cantidad});
}

QString SaleLineRecords::lineStatement()
{
    // Positional: NULL for the id, the four bound values, then the zero date for unpaid, so it
    // depends on the table having exactly these six columns in this order.
    return QStringLiteral("INSERT INTO clientesxarticulos VALUES(NULL,?,?,?,?,'0000-00-00');");
}

QList<ItemPagado> SaleLineRecords::pagadosEl(const QString& idCliente, const QDate& dia)
{
    // Payments write the day as year-month-day without leading zeros; look it up the same way.
    QSqlQuery query = Sql::consulta(paidOnStatement(), {idCliente, DateText::paymentDate(dia)});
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
    // Uses the same price expression as statement(), but matches one fechapago value instead of
    // the zero date, and selects neither the item's id nor sinprecio.
    static const QString text =
        QStringLiteral("SELECT clientesxarticulos.fecha,clientesxarticulos.cantidad,articulos.nombre,")
        + LinePriceRecords::price() + QStringLiteral(" AS preciovta,(") + LinePriceRecords::price()
        + QStringLiteral(" *clientesxarticulos.cantidad)AS total, clientesxarticulos.fechapago "
                         "FROM clientesxarticulos JOIN articulos ON clientesxarticulos.id_articulo=articulos.id")
        + LinePriceRecords::join()
        + QStringLiteral("WHERE clientesxarticulos.id_cliente=? AND clientesxarticulos.fechapago=? "
                         "ORDER BY clientesxarticulos.id;");
    return text;
}

bool SaleLineRecords::holdArticleLines(const QString& idArticulo)
{
    return Sql::consulta(QStringLiteral("SELECT id FROM clientesxarticulos WHERE id_articulo=? LIMIT 1 "
                                        "LOCK IN SHARE MODE;"),
                         {idArticulo})
        .next();
}

Borrado SaleLineRecords::articleLines(const QString& idArticulo)
{
    Borrado lines;
    QSqlQuery all = Sql::consulta(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE id_articulo=?;"),
                                  {idArticulo});
    if (all.next())
        lines.lineas = all.value(0).toInt();
    // Owed as the accounts and the debtors' list owe them: by customers that exist.
    QSqlQuery owed = Sql::consulta(
        QStringLiteral("SELECT clientesxarticulos.id_cliente,(") + LinePriceRecords::price()
            + QStringLiteral(" *clientesxarticulos.cantidad)AS total "
                             "FROM clientesxarticulos INNER JOIN articulos ON clientesxarticulos.id_articulo=articulos.id "
                             "INNER JOIN clientes ON clientesxarticulos.id_cliente=clientes.id")
            + LinePriceRecords::join()
            + QStringLiteral("WHERE clientesxarticulos.id_articulo=? AND clientesxarticulos.fechapago='0000-00-00';"),
        {idArticulo});
    // A set, so a customer with several unpaid items counts once in clientes.
    QSet<QString> customers;
    MoneySum importe;
    QString spare;
    // Each row is one unpaid item: for five lines of the article, two unpaid by one customer and
    // one unpaid by a deleted customer, lineas is 5, impagos 2 and clientes 1.
    while (owed.next()) {
        ++lines.impagos;
        customers.insert(owed.value(0).toString());
        importe.addValue(owed.value(1), spare);
    }
    lines.clientes = int(customers.size());
    lines.importe = importe.text();
    return lines;
}
