/*
 * Builds a prefix search over one list's table and reads the matching rows for a grid, ordered by
 * the list's own order or else by the searched column.
 */
#include "data/listdescription.h"

#include "data/likeprefix.h"
#include "data/sql.h"

#include <QSqlQuery>

QString ListDescription::statement(const QString& column) const
{
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + column
           + QStringLiteral("  LIKE ? ORDER BY ") + (order.isEmpty() ? column : order) + QStringLiteral(";");
}

std::optional<TabRows> ListDescription::rows(const QString& field, const QString& prefix) const
{
    const std::optional<QString> column = searchFields.columnOf(field);
    // A field the list cannot search by gives no rows at all, not an empty list.
    if (!column)
        return std::nullopt;
    QSqlQuery query = Sql::consulta(statement(*column), {LikePrefix::pattern(prefix)});
    return QueryRows::read(query, columns);
}
