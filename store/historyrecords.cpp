// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/historyrecords.h"

#include "db/clientquery.h"
#include "core/datetext.h"
#include "core/numbertext.h"
#include "db/sql.h"
#include "store/linepricerecords.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// Takes the first ten characters, so a date-time text gives its day. A text that is not ISO gives
// an invalid date.
QDate dayOf(QStringView text)
{
    return QDate::fromString(text.left(10).toString(), Qt::ISODate);
}

QString shortDate(const QDate& day)
{
    return DateText::shortDate(QVariant(day));
}

// Plain decimal text of a value as the server writes it; empty for NULL.
QString plain(QStringView text)
{
    // A null text, which is what NULL from the server gives, becomes empty. Any other text is
    // tried as a plain decimal, then as Money, and is otherwise kept as it came.
    if (text.isNull())
        return {};
    if (const std::optional<QStringView> digits = NumberText::plainDecimal(text))
        return digits->toString();
    const std::optional<Money> amount = Money::fromText(text);
    return amount ? amount->text() : text.toString();
}

QString articulos(qint64 count)
{
    // The singular is used only for exactly 1.
    return QString::number(count) + (count == 1 ? QStringLiteral(" artículo") : QStringLiteral(" artículos"));
}

int claseOrder(Movimiento::Clase clase)
{
    // The class's declared order is the order classes take within one day when historial sorts.
    return static_cast<int>(clase);
}

// The statement run through the C client, row by row.
void forEachRow(const QString& statement, const QString& idCliente,
                const std::function<void(ClientQuery&)>& start, const std::function<void(ClientQuery&)>& row)
{
    // start runs once before the rows, to find the columns and reset what the rows gather. Then
    // row runs for each row. Every statement here binds only the customer's id.
    Sql::leer(statement, [&](const QSqlDatabase& db) {
        ClientQuery query(db, statement, {idCliente});
        start(query);
        while (query.next())
            row(query);
    });
}

} // namespace

QString HistoryRecords::pagadoEl(const QDate& dia)
{
    return QStringLiteral("Pagado el ") + shortDate(dia);
}

QString HistoryRecords::anuladoEl(const QDate& dia)
{
    return QStringLiteral("Anulado el ") + shortDate(dia);
}

// The LEFT JOIN keeps items whose article was deleted, with a null name. Paid and unpaid items
// both come, told apart by fechapago.
QString HistoryRecords::itemsStatement()
{
    // Every item at the price it was sold at: what was paid reads as it was paid, for ever.
    static const QString text =
        QStringLiteral("SELECT clientesxarticulos.id,clientesxarticulos.fecha,clientesxarticulos.cantidad,articulos.nombre,")
        + LinePriceRecords::price() + QStringLiteral(" AS preciovta,(") + LinePriceRecords::price()
        + QStringLiteral(" *clientesxarticulos.cantidad)AS total,clientesxarticulos.fechapago "
                         "FROM clientesxarticulos LEFT JOIN articulos ON clientesxarticulos.id_articulo=articulos.id")
        + LinePriceRecords::join() + QStringLiteral("WHERE clientesxarticulos.id_cliente=? ORDER BY clientesxarticulos.id;");
    return text;
}

// The total is what the annulling entry recorded for that item, and the day is the annulling
// entry's day.
QString HistoryRecords::anuladosStatement()
{
    // An annulled line keeps its price under its id too.
    return QStringLiteral(
        "SELECT anulados.id,anulados.fecha,anulados.cantidad,articulos.nombre,"
        "COALESCE(preciosventa.preciovta,articulos.preciovta) AS preciovta,"
        "diarioitems.importe AS total,diario.dia AS anulado "
        "FROM anulados JOIN diario ON diario.id=anulados.id_diario "
        "LEFT JOIN diarioitems ON diarioitems.id_diario=anulados.id_diario AND diarioitems.id_item=anulados.id "
        "LEFT JOIN articulos ON anulados.id_articulo=articulos.id "
        "LEFT JOIN preciosventa ON preciosventa.id=anulados.id "
        "WHERE anulados.id_cliente=? ORDER BY anulados.id;");
}

// Sales are left out because their lines come from the item list. r is an entry that reverses d,
// and its day is when d was undone. o is the payment that d reverses.
QString HistoryRecords::diarioStatement()
{
    return QStringLiteral(
        "SELECT d.id,d.tipo,d.dia,d.importe,d.vuelto,d.motivo,d.caja,d.usuario,"
        "(SELECT COUNT(*) FROM diarioitems WHERE diarioitems.id_diario=d.id) AS items,"
        "r.dia AS deshecho,o.dia AS dia_origen "
        "FROM diario d LEFT JOIN diario r ON r.id_origen=d.id LEFT JOIN diario o ON o.id=d.id_origen "
        "WHERE d.id_cliente=? AND d.tipo<>'venta' ORDER BY d.id;");
}

QString HistoryRecords::pagadosEnDiarioStatement()
{
    // Only a payment that stands: an item it settled that was paid again after the payment was
    // undone, by a till that keeps no journal, was paid with no entry of its own.
    return QStringLiteral("SELECT diarioitems.id_item FROM diario JOIN diarioitems ON diarioitems.id_diario=diario.id "
                          "WHERE diario.id_cliente=? AND diario.tipo='pago' "
                          "AND NOT EXISTS (SELECT 1 FROM diario r WHERE r.id_origen=diario.id);");
}

// The payments recorded in the journal are read first, because the item pass uses them to tell
// which paid items need a payment made up for them. Then come the items, those made-up payments,
// the annulled lines and the journal entries. One sort puts them all together at the end.
QList<Movimiento> HistoryRecords::historial(const QString& idCliente)
{
    QList<Movimiento> todos;
    // Column indexes shared by itemColumns and itemOf. Each pass's start sets them before its rows
    // use them.
    int id = 0, fecha = 0, cantidad = 0, nombre = 0, preciovta = 0, total = 0, fechapago = 0;
    const auto itemColumns = [&](ClientQuery& query) {
        id = query.column(QStringLiteral("id"));
        fecha = query.column(QStringLiteral("fecha"));
        cantidad = query.column(QStringLiteral("cantidad"));
        nombre = query.column(QStringLiteral("nombre"));
        preciovta = query.column(QStringLiteral("preciovta"));
        total = query.column(QStringLiteral("total"));
    };
    const auto itemOf = [&](ClientQuery& query) {
        Movimiento item;
        item.orden = query.text(id).toLongLong();
        item.dia = dayOf(query.text(fecha));
        const QStringView name = query.text(nombre);
        // A null name means the article no longer exists. The three leading spaces indent items
        // under payments, and sheet trims them off.
        item.detalle = name.isNull() ? QStringLiteral("   (artículo borrado)") : QStringLiteral("   ") + name.toString();
        item.cantidad = plain(query.text(cantidad));
        item.precio = plain(query.text(preciovta));
        item.total = plain(query.text(total));
        return item;
    };

    // Items paid by a payment of the journal; the others were paid before it was kept.
    QSet<qint64> enDiario;
    // This must run before the item pass, which consults enDiario for every paid item.
    forEachRow(pagadosEnDiarioStatement(), idCliente, [&](ClientQuery&) { enDiario.clear(); },
               [&](ClientQuery& query) { enDiario.insert(query.text(0).toLongLong()); });

    // One made-up payment per pay day, for paid items that no standing payment of the journal
    // covers.
    struct Legacy {
        qint64 items = 0;
        Money importe;
        qint64 orden = 0;
    };
    // QMap keeps the days in ascending order, so the made-up payments are appended day by day.
    QMap<QDate, Legacy> anteriores;
    forEachRow(
        itemsStatement(), idCliente,
        [&](ClientQuery& query) {
            itemColumns(query);
            fechapago = query.column(QStringLiteral("fechapago"));
            todos.clear();
            anteriores.clear();
        },
        [&](ClientQuery& query) {
            Movimiento item = itemOf(query);
            const QStringView paid = query.text(fechapago);
            // An empty fechapago reads as unpaid.
            if (paid.isEmpty()) {
                item.estado = estadoImpago();
            } else {
                const QDate day = dayOf(paid);
                item.estado = pagadoEl(day);
                // For example, three items paid on the same day that are outside enDiario, with
                // totals 10, 5 and 2.50, give one row "Pago: 3 artículos" of 17.50.
                if (!enDiario.contains(item.orden)) {
                    Legacy& legacy = anteriores[day];
                    ++legacy.items;
                    // A total that is not money text adds nothing.
                    legacy.importe += Money::fromText(item.total).value_or(Money());
                    // The highest item id of the day becomes the made-up payment's orden. That is
                    // its place among other rows of the same day and class.
                    legacy.orden = std::max(legacy.orden, item.orden);
                }
            }
            todos.append(std::move(item));
        });
    // The made-up payments have no quantity, price or change, and anteriorAlRegistro marks them
    // for the sheet.
    for (auto it = anteriores.cbegin(); it != anteriores.cend(); ++it) {
        Movimiento pago;
        pago.clase = Movimiento::Clase::Pago;
        pago.dia = it.key();
        pago.detalle = QStringLiteral("Pago: ") + articulos(it->items);
        pago.total = it->importe.text();
        pago.estado = QStringLiteral("Anterior al registro");
        pago.anteriorAlRegistro = true;
        pago.orden = it->orden;
        todos.append(std::move(pago));
    }

    // The annulled lines reuse the item columns and add the annulling entry's day.
    int anulado = 0;
    forEachRow(
        anuladosStatement(), idCliente,
        [&](ClientQuery& query) {
            itemColumns(query);
            anulado = query.column(QStringLiteral("anulado"));
        },
        [&](ClientQuery& query) {
            Movimiento item = itemOf(query);
            // An annulled line's status shows only its annulment day. It never shows a pay day.
            item.estado = anuladoEl(dayOf(query.text(anulado)));
            todos.append(std::move(item));
        });

    // These indexes belong to the journal pass. id is reused, and the start callback sets it
    // again.
    int tipo = 0, dia = 0, importe = 0, vuelto = 0, motivo = 0, caja = 0, usuario = 0, items = 0, deshecho = 0,
        diaOrigen = 0;
    forEachRow(
        diarioStatement(), idCliente,
        [&](ClientQuery& query) {
            id = query.column(QStringLiteral("id"));
            tipo = query.column(QStringLiteral("tipo"));
            dia = query.column(QStringLiteral("dia"));
            importe = query.column(QStringLiteral("importe"));
            vuelto = query.column(QStringLiteral("vuelto"));
            motivo = query.column(QStringLiteral("motivo"));
            caja = query.column(QStringLiteral("caja"));
            usuario = query.column(QStringLiteral("usuario"));
            items = query.column(QStringLiteral("items"));
            deshecho = query.column(QStringLiteral("deshecho"));
            diaOrigen = query.column(QStringLiteral("dia_origen"));
        },
        [&](ClientQuery& query) {
            Movimiento entry;
            entry.orden = query.text(id).toLongLong();
            entry.dia = dayOf(query.text(dia));
            const QStringView kind = query.text(tipo);
            // items counts the item rows the entry recorded in diarioitems.
            const qint64 count = query.text(items).toLongLong();
            const QString amount = plain(query.text(importe));
            const QString who = QStringLiteral("Caja ") + query.text(caja).toString() + QStringLiteral(", ")
                                + query.text(usuario).toString();
            // A payment keeps its own id as idPago. Its status shows the change and, when a
            // reversing entry exists, the day it was undone.
            if (kind == u"pago") {
                entry.clase = Movimiento::Clase::Pago;
                entry.idPago = entry.orden;
                entry.detalle = QStringLiteral("Pago: ") + articulos(count);
                entry.total = amount;
                entry.vuelto = plain(query.text(vuelto));
                entry.estado = QStringLiteral("Vuelto $ ") + entry.vuelto;
                if (const QStringView undone = query.text(deshecho); !undone.isNull()) {
                    entry.deshecho = dayOf(undone);
                    entry.estado += QStringLiteral(", deshecho el ") + shortDate(entry.deshecho);
                }
            } else {
                // Any kind other than a payment or an annulment is taken as an undone payment, so
                // deshaceUnPago is true for it.
                entry.clase = Movimiento::Clase::Correccion;
                const bool anulacion = kind == u"anulacion";
                entry.deshaceUnPago = !anulacion;
                // An undone payment is described by the day of the payment it reverses, taken from
                // dia_origen.
                const QString what = anulacion ? QString(QStringLiteral("Anulación de ") + articulos(count))
                                               : QString(QStringLiteral("Pago del ") + shortDate(dayOf(query.text(diaOrigen)))
                                                         + QStringLiteral(" deshecho"));
                entry.detalle = what + QStringLiteral(": ") + query.text(motivo).toString();
                // Corrections show negative. For example, an importe of 150.00 becomes -150.00,
                // and text that is not money gives zero.
                entry.total = (-Money::fromText(query.text(importe)).value_or(Money())).text();
                entry.estado = who;
            }
            todos.append(std::move(entry));
        });

    // Sorted by day, then by class order, then by orden. stable_sort keeps the order of appending
    // for rows equal on all three.
    std::stable_sort(todos.begin(), todos.end(), [](const Movimiento& a, const Movimiento& b) {
        if (a.dia != b.dia)
            return a.dia < b.dia;
        if (a.clase != b.clase)
            return claseOrder(a.clase) < claseOrder(b.clase);
        return a.orden < b.orden;
    });
    return todos;
}

// Both ends are included, and the input order is kept.
QList<Movimiento> HistoryRecords::delPeriodo(const QList<Movimiento>& todos, const QDate& desde, const QDate& hasta)
{
    QList<Movimiento> period;
    for (const Movimiento& movimiento : todos) {
        if (movimiento.dia >= desde && movimiento.dia <= hasta)
            period.append(movimiento);
    }
    return period;
}

// One width per heading of encabezados, in the same order.
QList<int> HistoryRecords::anchos()
{
    return {1300, 4300, 800, 950, 1050, 2775};
}

QStringList HistoryRecords::encabezados()
{
    return {QStringLiteral("Fecha"), QStringLiteral("Detalle"), QStringLiteral("Cant."),
            QStringLiteral("Px Un"), QStringLiteral("Total"), QStringLiteral("Estado")};
}

// The same six cells, in the same order, as encabezados and filas.
QStringList HistoryRecords::celdas(const Movimiento& movimiento)
{
    return {shortDate(movimiento.dia), movimiento.detalle, movimiento.cantidad, movimiento.precio, movimiento.total,
            movimiento.estado};
}

// The cells match celdas, written straight into the rows without building a list per row.
TabRows HistoryRecords::filas(const QList<Movimiento>& movimientos)
{
    TabRows rows;
    rows.reserveRows(movimientos.size());
    for (const Movimiento& movimiento : movimientos) {
        rows.startRow();
        rows.addCell(shortDate(movimiento.dia));
        rows.addCell(movimiento.detalle);
        rows.addCell(movimiento.cantidad);
        rows.addCell(movimiento.precio);
        rows.addCell(movimiento.total);
        rows.addCell(movimiento.estado);
    }
    return rows;
}

// A correction falls through the switch, and deshaceUnPago then picks its name.
QString HistoryRecords::claseText(const Movimiento& movimiento)
{
    switch (movimiento.clase) {
    case Movimiento::Clase::Item:
        return QStringLiteral("Artículo");
    case Movimiento::Clase::Pago:
        return QStringLiteral("Pago");
    case Movimiento::Clase::Correccion:
        break;
    }
    return movimiento.deshaceUnPago ? QStringLiteral("Pago deshecho") : QStringLiteral("Anulación");
}

SheetTable HistoryRecords::sheet(const QList<Movimiento>& movimientos)
{
    using Kind = SheetColumn::Kind;
    // The first five cells, indexes 0 to 4, are filled when the list is built. importe = 5
    // continues from there, up to estado = 10, and resize(estado + 1) gives the 11 columns of the
    // headings.
    enum Column { importe = 5, pagado, vuelto, anulado, deshecho, estado };
    SheetTable table{QStringLiteral("Historial"),
                     {{QStringLiteral("Fecha"), Kind::Date},
                      {QStringLiteral("Tipo"), Kind::Text},
                      {QStringLiteral("Detalle"), Kind::Text},
                      {QStringLiteral("Cant."), Kind::Number},
                      {QStringLiteral("Px Un"), Kind::Amount},
                      {QStringLiteral("Importe"), Kind::Amount},
                      {QStringLiteral("Pagado"), Kind::Amount},
                      {QStringLiteral("Vuelto"), Kind::Amount},
                      {QStringLiteral("Anulado"), Kind::Amount},
                      {QStringLiteral("Pago deshecho"), Kind::Amount},
                      {QStringLiteral("Estado"), Kind::Text}},
                     {},
                     {}};
    table.rows.reserve(movimientos.size());
    for (const Movimiento& movimiento : movimientos) {
        // Trimming removes the three-space indent that items carry for the screen.
        QStringList cells{movimiento.dia.toString(Qt::ISODate), claseText(movimiento), movimiento.detalle.trimmed(),
                          movimiento.cantidad, movimiento.precio};
        cells.resize(estado + 1);
        cells[estado] = movimiento.estado;
        switch (movimiento.clase) {
        case Movimiento::Clase::Item:
            cells[importe] = movimiento.total;
            break;
        case Movimiento::Clase::Pago:
            // A made-up payment keeps "Anterior al registro". A journal payment's status becomes
            // its undo day, or stays empty when it was never undone.
            cells[pagado] = movimiento.total;
            cells[vuelto] = movimiento.vuelto;
            // The change has a column of its own; what stays is whether the payment was undone.
            if (!movimiento.anteriorAlRegistro)
                cells[estado] = movimiento.deshecho.isValid() ? QStringLiteral("Deshecho el ") + shortDate(movimiento.deshecho)
                                                              : QString();
            break;
        // The screen's negative amount is flipped back. For example, -150.00 is written as 150.00
        // in Anulado or Pago deshecho, depending on the kind of correction.
        case Movimiento::Clase::Correccion:
            // The screen shows a correction negative; here its column says which way it goes.
            cells[movimiento.deshaceUnPago ? deshecho : anulado] =
                (-Money::fromText(movimiento.total).value_or(Money())).text();
            break;
        }
        table.rows.append(cells);
    }
    return table;
}
