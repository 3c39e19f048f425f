// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/cambiodeprecio.h"

#include "db/operacion.h"
#include "db/sql.h"
#include "store/diario.h"
#include "store/linepricerecords.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include <algorithm>

#include <utility>

namespace {

// Items go in a few statements of many each, not one statement per item.
constexpr qsizetype itemsPerStatement = 500;

// Text that does not parse, NULL included, falls back to a default Money instead of failing.
Money moneyOf(const QVariant& value)
{
    return Money::fromText(value.toString()).value_or(Money());
}

// One unpaid item to reprice: its line id, and its total before and after, each being a price
// times the line's quantity.
struct Repriced {
    qint64 id = 0;
    Money antes;    // what the item came to until now
    Money ahora;    // what it comes to at the new price
};

} // namespace

// Counts the unpaid lines (`fechapago` '0000-00-00') of the article and their distinct customers,
// but only those whose kept line price differs from the new one. The article's own price must
// differ too, so a price left as it is counts nothing. `precioNuevo` is bound once for each
// comparison.
CambioDePrecio::Impagos CambioDePrecio::impagosAfectados(const QString& idArticulo, const QString& precioNuevo)
{
    QSqlQuery query = Sql::consulta(
        QStringLiteral("SELECT COUNT(*),COUNT(DISTINCT clientesxarticulos.id_cliente) "
                       "FROM clientesxarticulos JOIN articulos ON clientesxarticulos.id_articulo=articulos.id")
            + LinePriceRecords::join()
            + QStringLiteral("WHERE clientesxarticulos.id_articulo=? AND clientesxarticulos.fechapago='0000-00-00' "
                             "AND articulos.preciovta<>? AND ")
            + LinePriceRecords::price() + QStringLiteral("<>?;"),
        {idArticulo, precioNuevo, precioNuevo});
    Impagos impagos;
    // A COUNT without GROUP BY gives one row; without it the counts stay at zero.
    if (query.next()) {
        impagos.articulos = query.value(0).toInt();
        impagos.clientes = query.value(1).toInt();
    }
    return impagos;
}

int CambioDePrecio::aplicar(const QString& idArticulo, const QString& precioNuevo, bool cobrarImpagosAlNuevo)
{
    // FOR UPDATE keeps the article's row locked for the rest of the caller's transaction, so
    // another till cannot change the price between this read and the save.
    QSqlQuery article = Sql::consulta(QStringLiteral("SELECT preciovta,nombre FROM articulos WHERE id=? FOR UPDATE;"),
                                      {idArticulo});
    if (!article.next())
        return 0;
    const Money antes = moneyOf(article.value(0));
    const QString nombre = article.value(1).toString();
    const Money ahora = Money::fromText(precioNuevo).value_or(Money());
    // Compared as amounts, not as text: a new price equal in value to the old one keeps nothing
    // and reprices nothing.
    if (antes == ahora)
        return 0;
    // Every line sold so far keeps the price it was sold at, whatever the article costs from now.
    LinePriceRecords::keepArticles(idArticulo);
    // Without the flag no unpaid item changes and no journal entry is written.
    if (!cobrarImpagosAlNuevo)
        return 0;

    // Read with locks: an item paid meanwhile on another till is read as paid, and left alone.
    QSqlQuery unpaid = Sql::consulta(
        QStringLiteral("SELECT clientesxarticulos.id,preciosventa.preciovta,clientesxarticulos.cantidad "
                       "FROM clientesxarticulos JOIN preciosventa ON preciosventa.id=clientesxarticulos.id "
                       "WHERE clientesxarticulos.id_articulo=? AND clientesxarticulos.fechapago='0000-00-00' "
                       "AND preciosventa.preciovta<>? ORDER BY clientesxarticulos.id FOR UPDATE;"),
        {idArticulo, precioNuevo});
    QList<Repriced> items;
    // For example, a quantity of 2 kept at 3.50, with a new price of 4.00, gives `antes` 7.00 and
    // `ahora` 8.00.
    while (unpaid.next()) {
        const Money cantidad = moneyOf(unpaid.value(2));
        items.append({unpaid.value(0).toLongLong(), Money::product(moneyOf(unpaid.value(1)), cantidad),
                      Money::product(ahora, cantidad)});
    }
    // Nothing left to reprice (for instance, all paid meanwhile): no statement and no journal
    // entry.
    if (items.isEmpty())
        return 0;

    Asiento asiento;
    asiento.tipo = Diario::precio();
    asiento.idCliente = QStringLiteral("0");
    asiento.dia = QDate::currentDate();
    asiento.motivo = motivo(nombre, idArticulo, antes, ahora, int(items.size()));
    QList<std::pair<qint64, Money>> touched;
    touched.reserve(items.size());
    // The entry's amount is the net change over all items: +1.00 for the item above, negative when
    // the price drops. `touched` keeps each item's old total for the journal's item rows.
    for (const Repriced& item : std::as_const(items)) {
        asiento.importe += item.ahora - item.antes;
        touched.append({item.id, item.antes});
    }
    // For example, 1200 items take three UPDATEs of 500, 500 and 200 ids, each with the new price
    // bound first and then the ids.
    for (qsizetype from = 0; from < items.size(); from += itemsPerStatement) {
        const qsizetype count = std::min(itemsPerStatement, items.size() - from);
        QStringList marks;
        QVariantList values{precioNuevo};
        marks.reserve(count);
        values.reserve(count + 1);
        for (qsizetype i = from; i < from + count; ++i) {
            marks << QStringLiteral("?");
            values << items[i].id;
        }
        Sql::cambio(QStringLiteral("UPDATE preciosventa SET preciovta=? WHERE id IN (") + marks.join(QLatin1Char(','))
                        + QStringLiteral(")"),
                    values);
    }
    // The entry is written only after every price changed, under a new key, and the items are
    // noted against it with their totals before the change.
    Diario::anotarItems(Diario::anotar(Operacion::nuevaClave(), asiento), touched);
    return int(items.size());
}

// The figures are written as `Money::text` gives them, and "artículo impago" is used only for
// exactly one item.
QString CambioDePrecio::motivo(const QString& nombre, const QString& idArticulo, Money antes, Money ahora, int articulos)
{
    // The figures first: a long name is what the column cuts.
    return QStringLiteral("Precio de ") + antes.text() + QStringLiteral(" a ") + ahora.text() + QStringLiteral(" en ")
           + QString::number(articulos) + (articulos == 1 ? QStringLiteral(" artículo impago") : QStringLiteral(" artículos impagos"))
           + QStringLiteral(" de «") + nombre + QStringLiteral("» (artículo ") + idArticulo + QStringLiteral(")");
}
