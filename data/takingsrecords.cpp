// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/takingsrecords.h"

#include "data/datetext.h"
#include "data/sql.h"
#include "data/moneysum.h"

#include <QSqlRecord>

// Orders the lines by name and then by customer id, so that all of one customer's lines come
// together, even when two customers share a name; delDia's grouping by a change of id relies on
// this. The INNER JOIN on articulos drops an item whose article is gone.
QString TakingsRecords::paidStatement()
{
    // A customer deleted after paying still paid: the money is in the drawer.
    return QStringLiteral(
        "SELECT clientesxarticulos.id_cliente,clientes.nombre,clientes.cargo, "
        "(articulos.preciovta *clientesxarticulos.cantidad)AS total "
        "FROM clientesxarticulos INNER JOIN articulos ON clientesxarticulos.id_articulo=articulos.id "
        "LEFT JOIN clientes ON clientesxarticulos.id_cliente=clientes.id "
        "WHERE clientesxarticulos.fechapago=? "
        "ORDER BY clientes.nombre,clientesxarticulos.id_cliente,clientesxarticulos.id;");
}

// Bound to the day of sale (fecha), not the day of payment, and gives only the line's total, which
// delDia reads by position 0.
QString TakingsRecords::soldStatement()
{
    return QStringLiteral(
        "SELECT (articulos.preciovta *clientesxarticulos.cantidad)AS total FROM clientesxarticulos,articulos "
        "WHERE clientesxarticulos.fecha=? AND clientesxarticulos.id_articulo=articulos.id "
        "ORDER BY clientesxarticulos.id;");
}

QString TakingsRecords::deletedCustomerText(const QString& id)
{
    return QStringLiteral("Cliente ") + id + QStringLiteral(" (borrado)");
}

// Makes two reads. The paid lines are grouped into one Cobro per customer and summed into the
// day's total. Then the lines sold that day are counted and summed.
Caja TakingsRecords::delDia(const QDate& dia)
{
    Caja caja;
    caja.dia = dia;
    QString spare;

    // Payments write the day without leading zeros; it is looked up the same way.
    QSqlQuery paid = Sql::consulta(paidStatement(), {DateText::paymentDate(dia)});
    // The columns are looked up by name once, and every row is then read by position.
    const QSqlRecord columns = paid.record();
    const int idCliente = columns.indexOf(QStringLiteral("id_cliente"));
    const int nombre = columns.indexOf(QStringLiteral("nombre"));
    const int cargo = columns.indexOf(QStringLiteral("cargo"));
    const int total = columns.indexOf(QStringLiteral("total"));

    Cobro cobro;
    MoneySum importe;
    MoneySum totalCobrado;
    // Does nothing while no item has been counted, so the call made on the first row, and the call
    // after an empty result, add nothing. The customer's own sum goes into the day's total as
    // text. For example, lines of 2.50 and 1.25 close as "3.75", and that text is what
    // totalCobrado adds.
    const auto closeCustomer = [&] {
        if (cobro.items == 0)
            return;
        cobro.importe = importe.text();
        totalCobrado.add(cobro.importe);
        caja.cobros.append(std::move(cobro));
        cobro = Cobro{};
        importe = MoneySum{};
    };
    while (paid.next()) {
        const QString id = paid.value(idCliente).toString();
        // A new customer starts whenever the id differs from the one being built; the first row
        // always starts one.
        if (id != cobro.idCliente) {
            closeCustomer();
            cobro.idCliente = id;
            const QVariant name = paid.value(nombre);
            // A NULL name comes from the LEFT JOIN finding no customer row.
            cobro.nombre = name.isNull() ? deletedCustomerText(id) : name.toString();
            cobro.cargo = paid.value(cargo).toString();
        }
        ++cobro.items;
        ++caja.itemsCobrados;
        // spare gives room to the amount's text when the value itself does not hold it; the
        // returned text is not needed here.
        importe.addValue(paid.value(total), spare);
    }
    // Closes the last customer, which no change of id has closed.
    closeCustomer();
    caja.totalCobrado = totalCobrado.text();

    // The day is bound as a sale writes it, which DateText::saleDate gives, not as a payment
    // writes it.
    QSqlQuery sold = Sql::consulta(soldStatement(), {DateText::saleDate(dia)});
    MoneySum vendido;
    while (sold.next()) {
        ++caja.lineasVendidas;
        vendido.addValue(sold.value(0), spare);
    }
    caja.totalVendido = vendido.text();
    return caja;
}

QString TakingsRecords::totalCobradoText()
{
    return QStringLiteral("Total cobrado");
}

QString TakingsRecords::ventasDelDiaText()
{
    return QStringLiteral("Ventas del día");
}

QStringList TakingsRecords::csvHeading()
{
    return {QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Grupo"), QStringLiteral("Artículos"),
            QStringLiteral("Importe")};
}

// One row per customer, then the two closing rows. Their code and group cells are left empty, so
// each row still has the heading's five cells.
QList<QStringList> TakingsRecords::csvRows(const Caja& caja)
{
    QList<QStringList> rows;
    for (const Cobro& cobro : caja.cobros)
        rows.append({cobro.idCliente, cobro.nombre, cobro.cargo, QString::number(cobro.items), cobro.importe});
    rows.append({QString(), totalCobradoText(), QString(), QString::number(caja.itemsCobrados), caja.totalCobrado});
    rows.append({QString(), ventasDelDiaText(), QString(), QString::number(caja.lineasVendidas), caja.totalVendido});
    return rows;
}
