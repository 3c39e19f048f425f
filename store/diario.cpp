// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/diario.h"

#include "core/osaccount.h"
#include "core/settings.h"
#include "db/sql.h"
#include "store/linepricerecords.h"

#include <QStringList>
#include <QVariantList>

namespace {

// Items go in a few statements of many rows each, not one statement per item.
constexpr qsizetype rowsPerStatement = 500;

// Repeats one pattern count times, separated by commas. For example, 3 copies of "(?,?,?)" give
// "(?,?,?),(?,?,?),(?,?,?)". A count of 0 gives empty text, but both callers pass at least 1.
QString placeholders(qsizetype count, const QString& one)
{
    QStringList all;
    all.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        all << one;
    return all.join(QLatin1Char(','));
}

// A name as long as its column holds.
QString fitted(const QString& text, qsizetype length)
{
    // Text shorter than the length comes back unchanged.
    return text.left(length);
}

} // namespace

QString Diario::insertStatement()
{
    // The entry's time comes from the server's NOW(). The ten placeholders follow the order of the
    // values anotar binds.
    return QStringLiteral("INSERT INTO diario (clave,hecho,dia,tipo,id_cliente,importe,vuelto,caja,usuario,motivo,"
                          "id_origen) VALUES (?,NOW(),?,?,?,?,?,?,?,?,?);");
}

qint64 Diario::anotar(const QString& clave, const Asiento& asiento)
{
    // The till name and the account name are cut to nameLength characters, and the reason to
    // reasonLength.
    constexpr qsizetype nameLength = 100;
    constexpr qsizetype reasonLength = 255;
    // Only the change is rounded to cents, not the amount. With no idOrigen, a null of type
    // LongLong is bound.
    return Sql::alta(insertStatement(),
                     {clave, asiento.dia.toString(Qt::ISODate), asiento.tipo, asiento.idCliente.toLongLong(),
                      asiento.importe.text(), asiento.vuelto.roundedToCents().text(),
                      fitted(Settings::tillName(), nameLength), fitted(OsAccount::name(), nameLength),
                      fitted(asiento.motivo, reasonLength),
                      asiento.idOrigen ? QVariant(*asiento.idOrigen) : QVariant(QMetaType(QMetaType::LongLong))});
}

void Diario::anotarItems(qint64 idAsiento, const QList<std::pair<qint64, Money>>& items)
{
    // The items go in chunks of rowsPerStatement. For example, 1200 items make three statements of
    // 500, 500 and 200 rows. An empty list writes nothing.
    for (qsizetype from = 0; from < items.size(); from += rowsPerStatement) {
        const qsizetype count = std::min(rowsPerStatement, items.size() - from);
        QVariantList values;
        values.reserve(count * 3);
        for (qsizetype i = from; i < from + count; ++i) {
            // Three values per row, in the order of each "(?,?,?)" group: the entry, the item and
            // its amount as text.
            values << idAsiento << items[i].first << items[i].second.text();
        }
        Sql::cambio(QStringLiteral("INSERT INTO diarioitems (id_diario,id_item,importe) VALUES ")
                        + placeholders(count, QStringLiteral("(?,?,?)")),
                    values);
    }
}

void Diario::anotarLineasVendidas(qint64 idAsiento, const QList<qint64>& lineas)
{
    for (qsizetype from = 0; from < lineas.size(); from += rowsPerStatement) {
        const qsizetype count = std::min(rowsPerStatement, lineas.size() - from);
        // The entry id comes first because it fills the single ? in the SELECT list. The line ids
        // that follow fill the IN list.
        QVariantList values{idAsiento};
        values.reserve(count + 1);
        for (qsizetype i = from; i < from + count; ++i)
            values << lineas[i];
        // At the price each line keeps; a line of an article that no longer exists comes to nothing.
        Sql::cambio(QStringLiteral("INSERT INTO diarioitems (id_diario,id_item,importe) "
                                   "SELECT ?,clientesxarticulos.id,COALESCE(")
                        + LinePriceRecords::price()
                        + QStringLiteral("*clientesxarticulos.cantidad,0) "
                                         "FROM clientesxarticulos LEFT JOIN articulos ON articulos.id=clientesxarticulos.id_articulo")
                        + LinePriceRecords::join() + QStringLiteral("WHERE clientesxarticulos.id IN (")
                        + placeholders(count, QStringLiteral("?")) + QStringLiteral(")"),
                    values);
    }
    // Runs after every chunk has been written. COALESCE makes the amount 0 when no lines were
    // written, such as for an empty list.
    Sql::cambio(QStringLiteral("UPDATE diario SET importe=(SELECT COALESCE(SUM(importe),0) FROM diarioitems "
                               "WHERE id_diario=?) WHERE id=?;"),
                {idAsiento, idAsiento});
}

void Diario::anotarMotivos(qint64 idAsiento, const QList<MotivoVenta>& motivos)
{
    constexpr qsizetype textLength = 255;
    // The pre-increment numbers the reasons from 1, in the order given.
    int orden = 0;
    for (const MotivoVenta& motivo : motivos) {
        // An empty article id is stored as a typed null.
        const QVariant articulo = motivo.idArticulo.isEmpty() ? QVariant(QMetaType(QMetaType::LongLong))
                                                              : QVariant(motivo.idArticulo.toLongLong());
        Sql::cambio(QStringLiteral("INSERT INTO diariomotivos (id_diario,orden,tipo,id_articulo,detalle,motivo) "
                                   "VALUES (?,?,?,?,?,?);"),
                    {idAsiento, ++orden, motivo.tipoText(), articulo, fitted(motivo.detalle, textLength),
                     fitted(motivo.motivo, textLength)});
    }
}

// For example, two warnings give "detalle A: motivo A; detalle B: motivo B". No reasons give empty
// text.
QString Diario::resumen(const QList<MotivoVenta>& motivos)
{
    QStringList parts;
    for (const MotivoVenta& motivo : motivos)
        parts << motivo.detalle + QStringLiteral(": ") + motivo.motivo;
    return parts.join(QStringLiteral("; "));
}
