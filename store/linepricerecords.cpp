// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/linepricerecords.h"

#include "db/linepricefill.h"
#include "db/sql.h"

#include <QStringList>
#include <QVariantList>

#include <algorithm>

namespace {

// Lines go in a few statements of many each, not one statement per line.
constexpr qsizetype linesPerStatement = 500;

} // namespace

QString LinePriceRecords::join()
{
    // A LEFT JOIN keeps lines with no preciosventa row, whose kept price then reads as NULL.
    return QStringLiteral(" LEFT JOIN preciosventa ON preciosventa.id=clientesxarticulos.id ");
}

QString LinePriceRecords::price()
{
    // COALESCE falls back to the article's current price only when the join found no kept price
    // for the line.
    return QStringLiteral("COALESCE(preciosventa.preciovta,articulos.preciovta)");
}

void LinePriceRecords::keepNew(const QList<qint64>& lineas)
{
    // Chunks of at most 500 lines: 1200 lines run as statements of 500, 500 and 200, and an empty
    // list runs none.
    for (qsizetype from = 0; from < lineas.size(); from += linesPerStatement) {
        const qsizetype count = std::min(linesPerStatement, lineas.size() - from);
        QStringList marks;
        QVariantList values;
        marks.reserve(count);
        values.reserve(count);
        // Each line adds one placeholder and its id, in the same order, so marks and values stay
        // aligned.
        for (qsizetype i = from; i < from + count; ++i) {
            marks << QStringLiteral("?");
            values << lineas[i];
        }
        // A new line's price is the article's now, whatever a row left under its id says.
        Sql::cambio(QStringLiteral("INSERT INTO preciosventa (id,preciovta) SELECT clientesxarticulos.id,articulos.preciovta "
                                   "FROM clientesxarticulos JOIN articulos ON articulos.id=clientesxarticulos.id_articulo "
                                   "WHERE clientesxarticulos.id IN (")
                        + marks.join(QLatin1Char(','))
                        + QStringLiteral(") ON DUPLICATE KEY UPDATE preciosventa.preciovta=articulos.preciovta"),
                    values);
    }
}

// The self-assignment on a duplicate key makes an existing row a no-op rather than an error, so
// one kept line does not stop the others.
void LinePriceRecords::keep(const QList<std::pair<qint64, QVariant>>& lineas)
{
    for (qsizetype from = 0; from < lineas.size(); from += linesPerStatement) {
        const qsizetype count = std::min(linesPerStatement, lineas.size() - from);
        QStringList rows;
        QVariantList values;
        rows.reserve(count);
        values.reserve(count * 2);
        for (qsizetype i = from; i < from + count; ++i) {
            // Two placeholders per line, id then price, which is why values reserves twice the
            // count.
            rows << QStringLiteral("(?,?)");
            values << lineas[i].first << lineas[i].second;
        }
        // A price kept meanwhile stays as it is.
        Sql::cambio(QStringLiteral("INSERT INTO preciosventa (id,preciovta) VALUES ") + rows.join(QLatin1Char(','))
                        + QStringLiteral(" ON DUPLICATE KEY UPDATE preciosventa.preciovta=preciosventa.preciovta"),
                    values);
    }
}

void LinePriceRecords::keepArticles(const QString& idArticulo)
{
    // Only the article's own lines are filled; idArticulo binds the single placeholder of the
    // condition.
    Sql::cambio(LinePriceFill::statement(QStringLiteral("clientesxarticulos.id_articulo=?")), {idArticulo});
}
