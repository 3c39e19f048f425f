// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/correctionrecords.h"

#include "core/numbertext.h"
#include "db/sql.h"

#include <QSqlQuery>

#include <QStringList>
#include <QVariantList>

namespace {

// Builds one "?" per value, joined by commas: a count of 3 gives "?,?,?". The callers return early
// on an empty list before using it in an IN clause.
QString marks(qsizetype count)
{
    QStringList all;
    all.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        all << QStringLiteral("?");
    return all.join(QLatin1Char(','));
}

// The values in the order of the marks: the leading values first, then each id.
QVariantList values(const QVariantList& first, const QList<qint64>& ids)
{
    QVariantList all = first;
    all.reserve(first.size() + ids.size());
    for (const qint64 id : ids)
        all << id;
    return all;
}

} // namespace

int CorrectionRecords::anular(const QList<qint64>& lineas, qint64 idAsiento)
{
    // An empty list runs no statement, since the IN clause needs at least one mark.
    if (lineas.isEmpty())
        return 0;
    // The copy and the delete share the unpaid filter, so a line paid or gone since is neither
    // copied nor taken out. The copy stores `idAsiento` in `id_diario`.
    Sql::cambio(QStringLiteral("INSERT INTO anulados (id,id_cliente,id_articulo,fecha,cantidad,fechapago,id_diario) "
                               "SELECT id,id_cliente,id_articulo,fecha,cantidad,fechapago,? FROM clientesxarticulos "
                               "WHERE fechapago='0000-00-00' AND id IN (")
                    + marks(lineas.size()) + QStringLiteral(")"),
                values({idAsiento}, lineas));
    // The count returned is the delete's, so only lines that really left the account are counted.
    return Sql::cambio(QStringLiteral("DELETE FROM clientesxarticulos WHERE fechapago='0000-00-00' AND id IN (")
                           + marks(lineas.size()) + QStringLiteral(")"),
                       values({}, lineas));
}

std::optional<Money> CorrectionRecords::cantidadImpaga(qint64 linea)
{
    QSqlQuery query = Sql::consulta(
        QStringLiteral("SELECT cantidad FROM clientesxarticulos WHERE id=? AND fechapago='0000-00-00';"), {linea});
    // No row: the line is paid, annulled or was never there.
    if (!query.next())
        return std::nullopt;
    // Still none when the stored quantity does not parse.
    return Money::fromText(NumberText::fromValue(query.value(0)));
}

qint64 CorrectionRecords::separar(qint64 linea, Money cantidad)
{
    // The rest first: it changes nothing unless the line is unpaid and holds more than the part.
    const QString part = cantidad.text();
    // The UPDATE both checks and shrinks. `cantidad>?` refuses a part equal to or larger than the
    // line, and the unpaid filter refuses a settled line. Any count but 1 returns 0 before
    // anything is inserted. For example, a line of 5 with a part of 2 keeps 3.
    if (Sql::cambio(QStringLiteral("UPDATE clientesxarticulos SET cantidad=cantidad-? "
                                   "WHERE id=? AND fechapago='0000-00-00' AND cantidad>?;"),
                    {part, linea, part})
        != 1)
        return 0;
    // The new line copies the customer, article, date and `fechapago` from the line just shrunk,
    // with the part as its quantity; `Sql::alta` returns its id.
    const qint64 nueva = Sql::alta(QStringLiteral("INSERT INTO clientesxarticulos (id_cliente,id_articulo,fecha,cantidad,"
                                                  "fechapago) SELECT id_cliente,id_articulo,fecha,?,fechapago "
                                                  "FROM clientesxarticulos WHERE id=?;"),
                                   {part, linea});
    // The part keeps the price the line was sold at (a line without one keeps the article's).
    Sql::cambio(QStringLiteral("INSERT INTO preciosventa (id,preciovta) SELECT ?,preciovta FROM preciosventa WHERE id=?;"),
                {nueva, linea});
    // If the line has no row in `preciosventa`, the INSERT…SELECT adds nothing for the new line
    // either.
    return nueva;
}

std::optional<PagoAnotado> CorrectionRecords::pagoBloqueado(qint64 idPago)
{
    return leerPago(idPago, true);
}

std::optional<PagoAnotado> CorrectionRecords::pagoAnotado(qint64 idPago)
{
    return leerPago(idPago, false);
}

std::optional<PagoAnotado> CorrectionRecords::leerPago(qint64 idPago, bool bloqueado)
{
    // Only entries of type 'pago' match, so any other entry reads as none. The locking variant
    // appends FOR UPDATE.
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT id_cliente,dia,importe,vuelto FROM diario "
                                                   "WHERE id=? AND tipo='pago'")
                                        + (bloqueado ? QStringLiteral(" FOR UPDATE;") : QStringLiteral(";")),
                                    {idPago});
    if (!query.next())
        return std::nullopt;
    PagoAnotado pago;
    pago.id = idPago;
    pago.idCliente = query.value(0).toString();
    pago.dia = query.value(1).toDate();
    // An amount that does not parse reads as a default Money.
    pago.importe = Money::fromText(query.value(2).toString()).value_or(Money());
    pago.vuelto = Money::fromText(query.value(3).toString()).value_or(Money());
    return pago;
}

bool CorrectionRecords::yaDeshecho(qint64 idPago)
{
    // A locking read sees the latest undo committed, not the transaction's first view.
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT id FROM diario WHERE id_origen=? FOR UPDATE;"), {idPago});
    // Any entry whose `id_origen` is this payment counts as its undo.
    return query.next();
}

QList<std::pair<qint64, Money>> CorrectionRecords::itemsDe(qint64 idAsiento)
{
    // Ordered by item id, so the list comes out the same each time it is read.
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT id_item,importe FROM diarioitems WHERE id_diario=? "
                                                   "ORDER BY id_item;"),
                                    {idAsiento});
    QList<std::pair<qint64, Money>> items;
    while (query.next())
        items.append({query.value(0).toLongLong(), Money::fromText(query.value(1).toString()).value_or(Money())});
    return items;
}

int CorrectionRecords::siguenPagados(const QList<qint64>& items, const PagoAnotado& pago)
{
    if (items.isEmpty())
        return 0;
    // Counts the items still dated with the payment's day, locking those rows; an item reopened,
    // or paid on another day, is not counted.
    QSqlQuery settled = Sql::consulta(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE fechapago=? AND id IN (")
                                          + marks(items.size()) + QStringLiteral(") FOR UPDATE;"),
                                      values({pago.dia.toString(Qt::ISODate)}, items));
    const int count = settled.next() ? settled.value(0).toInt() : 0;
    // Any later payment entry (a higher id) that lists one of these items means the day's date may
    // be that later payment's, so the whole count becomes 0.
    QSqlQuery later = Sql::consulta(QStringLiteral("SELECT COUNT(*) FROM diarioitems JOIN diario ON diario.id=diarioitems.id_diario "
                                                   "WHERE diario.tipo='pago' AND diario.id>? AND diarioitems.id_item IN (")
                                        + marks(items.size()) + QStringLiteral(");"),
                                    values({pago.id}, items));
    // For example, 3 items all still dated, one of them also in a later payment: 0.
    return later.next() && later.value(0).toInt() > 0 ? 0 : count;
}

int CorrectionRecords::reabrir(const QList<qint64>& items, const QDate& diaPago)
{
    if (items.isEmpty())
        return 0;
    // Only items still dated with the payment's day are reopened; one paid since on another day
    // keeps its date. Returns the rows changed.
    return Sql::cambio(QStringLiteral("UPDATE clientesxarticulos SET fechapago='0000-00-00' WHERE fechapago=? AND id IN (")
                           + marks(items.size()) + QStringLiteral(")"),
                       values({diaPago.toString(Qt::ISODate)}, items));
}
