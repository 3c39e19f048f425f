// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/takingsrecords.h"

#include "core/datetext.h"
#include "db/sql.h"
#include "core/moneysum.h"
#include "store/linepricerecords.h"

#include <QSqlRecord>

QString TakingsRecords::paidStatement()
{
    // A customer deleted after paying still paid: the money is in the drawer. A payment of the
    // journal counts whole, on its day, as it was taken; one undone since counts all the same,
    // and its undo counts against the day of the undo. An item paid on the day that no payment
    // of the journal standing now settled was paid by a till that keeps no journal (or before
    // the journal was kept): it counts on its own, at the price it was sold at, even where a
    // payment undone before had settled it too. So every item counts once for every time its
    // money went into the drawer.
    static const QString text =
        QStringLiteral("SELECT id_cliente,nombre,cargo,items,total FROM ("
                       "SELECT clientesxarticulos.id_cliente,clientes.nombre,clientes.cargo,1 AS items, (")
        + LinePriceRecords::price()
        + QStringLiteral(" *clientesxarticulos.cantidad)AS total,clientesxarticulos.id AS orden "
                         "FROM clientesxarticulos INNER JOIN articulos ON clientesxarticulos.id_articulo=articulos.id")
        + LinePriceRecords::join()
        + QStringLiteral("LEFT JOIN clientes ON clientesxarticulos.id_cliente=clientes.id "
                         "WHERE clientesxarticulos.fechapago=? AND NOT EXISTS (SELECT 1 FROM diarioitems "
                         "JOIN diario ON diario.id=diarioitems.id_diario WHERE diarioitems.id_item=clientesxarticulos.id "
                         "AND diario.tipo='pago' AND NOT EXISTS (SELECT 1 FROM diario r WHERE r.id_origen=diario.id)) "
                         "UNION ALL "
                         "SELECT diario.id_cliente,clientes.nombre,clientes.cargo,"
                         "(SELECT COUNT(*) FROM diarioitems WHERE diarioitems.id_diario=diario.id),diario.importe,diario.id "
                         "FROM diario LEFT JOIN clientes ON diario.id_cliente=clientes.id "
                         "WHERE diario.dia=? AND diario.tipo='pago') cobros "
                         "ORDER BY nombre,id_cliente,orden;");
    return text;
}

QString TakingsRecords::journalStatement()
{
    return QStringLiteral(
        "SELECT diario.id_cliente,clientes.nombre,clientes.cargo,diario.importe,"
        "(SELECT COUNT(*) FROM diarioitems WHERE diarioitems.id_diario=diario.id) AS items "
        "FROM diario LEFT JOIN clientes ON diario.id_cliente=clientes.id "
        "WHERE diario.dia=? AND diario.tipo='reverso' ORDER BY diario.id;");
}

QString TakingsRecords::annulledStatement()
{
    return QStringLiteral("SELECT COUNT(*),COALESCE(SUM(diarioitems.importe),0) FROM diario "
                          "JOIN diarioitems ON diarioitems.id_diario=diario.id "
                          "WHERE diario.dia=? AND diario.tipo='anulacion';");
}

QString TakingsRecords::soldStatement()
{
    // What each line came to when it was sold: as the sale's journal entry wrote it, or, for a
    // line stored by a till that keeps no journal, as the first repricing noted it before, or
    // else at the price it keeps. A repricing of unpaid items later never changes a past day.
    static const QString text =
        QStringLiteral("SELECT COALESCE((SELECT sold.importe FROM diarioitems sold WHERE sold.id_item=clientesxarticulos.id "
                       "AND sold.id_diario=(SELECT MIN(diarioitems.id_diario) FROM diarioitems JOIN diario "
                       "ON diario.id=diarioitems.id_diario WHERE diarioitems.id_item=clientesxarticulos.id "
                       "AND diario.tipo IN ('venta','precio'))),(")
        + LinePriceRecords::price()
        + QStringLiteral(" *clientesxarticulos.cantidad))AS total "
                         "FROM clientesxarticulos JOIN articulos ON clientesxarticulos.id_articulo=articulos.id")
        + LinePriceRecords::join()
        + QStringLiteral("WHERE clientesxarticulos.fecha=? ORDER BY clientesxarticulos.id;");
    return text;
}

QString TakingsRecords::deletedCustomerText(const QString& id)
{
    return QStringLiteral("Cliente ") + id + QStringLiteral(" (borrado)");
}

QString TakingsRecords::pagoDeshechoText(const QString& nombre)
{
    return nombre + QStringLiteral(" (pago deshecho)");
}

Caja TakingsRecords::delDia(const QDate& dia)
{
    Caja caja;
    caja.dia = dia;
    QString spare;
    const QString journalDay = dia.toString(Qt::ISODate);

    // Payments write the day without leading zeros; it is looked up the same way.
    QSqlQuery paid = Sql::consulta(paidStatement(), {DateText::paymentDate(dia), journalDay});
    const QSqlRecord columns = paid.record();
    const int idCliente = columns.indexOf(QStringLiteral("id_cliente"));
    const int nombre = columns.indexOf(QStringLiteral("nombre"));
    const int cargo = columns.indexOf(QStringLiteral("cargo"));
    const int items = columns.indexOf(QStringLiteral("items"));
    const int total = columns.indexOf(QStringLiteral("total"));

    Cobro cobro;
    MoneySum importe;
    MoneySum totalCobrado;
    const auto closeCustomer = [&] {
        if (cobro.idCliente.isEmpty())
            return;
        cobro.importe = importe.text();
        totalCobrado.add(importe.total());
        caja.itemsCobrados += cobro.items;
        caja.cobros.append(std::move(cobro));
        cobro = Cobro{};
        importe = MoneySum{};
    };
    const auto nameOf = [](const QVariant& name, const QString& id) {
        return name.isNull() ? deletedCustomerText(id) : name.toString();
    };
    while (paid.next()) {
        const QString id = paid.value(idCliente).toString();
        if (id != cobro.idCliente) {
            closeCustomer();
            cobro.idCliente = id;
            cobro.nombre = nameOf(paid.value(nombre), id);
            cobro.cargo = paid.value(cargo).toString();
        }
        cobro.items += paid.value(items).toInt();
        importe.addValue(paid.value(total), spare);
    }
    closeCustomer();

    // A payment undone on the day is taken out of the day's takings, on a line of its own.
    QSqlQuery undone = Sql::consulta(journalStatement(), {journalDay});
    while (undone.next()) {
        const QString id = undone.value(0).toString();
        Cobro deshecho;
        deshecho.idCliente = id;
        deshecho.nombre = pagoDeshechoText(nameOf(undone.value(1), id));
        deshecho.cargo = undone.value(2).toString();
        deshecho.items = -undone.value(4).toInt();
        const Money amount = -Money::fromText(undone.value(3).toString()).value_or(Money());
        deshecho.importe = amount.text();
        totalCobrado.add(amount);
        caja.itemsCobrados += deshecho.items;
        caja.cobros.append(std::move(deshecho));
    }
    caja.totalCobrado = totalCobrado.text();

    QSqlQuery sold = Sql::consulta(soldStatement(), {DateText::saleDate(dia)});
    MoneySum vendido;
    while (sold.next()) {
        ++caja.lineasVendidas;
        vendido.addValue(sold.value(0), spare);
    }
    caja.totalVendido = vendido.text();

    QSqlQuery annulled = Sql::consulta(annulledStatement(), {journalDay});
    if (annulled.next()) {
        caja.lineasAnuladas = annulled.value(0).toInt();
        caja.totalAnulado = Money::fromText(annulled.value(1).toString()).value_or(Money()).text();
    }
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

QString TakingsRecords::anuladasDelDiaText()
{
    return QStringLiteral("Anulado en el día");
}

SheetTable TakingsRecords::sheet(const Caja& caja)
{
    using Kind = SheetColumn::Kind;
    SheetTable table{QStringLiteral("Caja"),
                     {{QStringLiteral("Código"), Kind::Whole},
                      {QStringLiteral("Cliente"), Kind::Text},
                      {QStringLiteral("Grupo"), Kind::Text},
                      {QStringLiteral("Artículos"), Kind::Whole},
                      {QStringLiteral("Importe"), Kind::Amount}},
                     {},
                     {}};
    for (const Cobro& cobro : caja.cobros)
        table.rows.append({cobro.idCliente, cobro.nombre, cobro.cargo, QString::number(cobro.items), cobro.importe});
    table.totals = {{totalCobradoText(), QString::number(caja.itemsCobrados), caja.totalCobrado},
                    {ventasDelDiaText(), QString::number(caja.lineasVendidas), caja.totalVendido},
                    {anuladasDelDiaText(), QString::number(caja.lineasAnuladas), caja.totalAnulado}};
    return table;
}
