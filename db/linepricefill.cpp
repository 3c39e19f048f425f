// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/linepricefill.h"

#include "db/sql.h"

namespace {

// Lines priced in one statement on the first start: short enough that the locks it takes on
// the lines it reads never hold another till for long.
constexpr qint64 linesPerStep = 5000;

} // namespace

QString LinePriceFill::statement(const QString& condition)
{
    // A price kept meanwhile by another till stays as it is.
    return QStringLiteral("INSERT INTO preciosventa (id,preciovta) SELECT clientesxarticulos.id,articulos.preciovta "
                          "FROM clientesxarticulos JOIN articulos ON articulos.id=clientesxarticulos.id_articulo "
                          "WHERE ")
           + condition
           + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM preciosventa WHERE preciosventa.id=clientesxarticulos.id) "
                            "ON DUPLICATE KEY UPDATE preciosventa.preciovta=preciosventa.preciovta");
}

void LinePriceFill::atStart(QSqlDatabase db, const QDate& today)
{
    if (!Sql::ejecutar(db, QStringLiteral("SELECT 1 FROM preciosventa WHERE id=0")).next()) {
        QSqlQuery range = Sql::ejecutar(db, QStringLiteral("SELECT COALESCE(MIN(id),1),COALESCE(MAX(id),0) "
                                                           "FROM clientesxarticulos"));
        range.next();
        const qint64 first = range.value(0).toLongLong();
        const qint64 last = range.value(1).toLongLong();
        const QString step = statement(QStringLiteral("clientesxarticulos.id>=? AND clientesxarticulos.id<?"));
        for (qint64 from = first; from <= last; from += linesPerStep)
            Sql::ejecutar(db, step, {from, from + linesPerStep});
        Sql::ejecutar(db, QStringLiteral("INSERT INTO preciosventa (id,preciovta) VALUES (0,0) "
                                         "ON DUPLICATE KEY UPDATE preciosventa.preciovta=preciosventa.preciovta"));
    }
    Sql::ejecutar(db, statement(QStringLiteral("clientesxarticulos.fecha>=?")),
                  {today.addDays(-recentDays).toString(Qt::ISODate)});
}
