// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/listdescription.h"

#include "store/likeprefix.h"

QString ListDescription::statement(const QString& column) const
{
    return QStringLiteral("SELECT ") + (selected.isEmpty() ? QStringLiteral("*") : selected) + QStringLiteral(" FROM ")
           + table + joined + QStringLiteral(" WHERE ") + column
           + QStringLiteral("  LIKE ? ORDER BY ") + (order.isEmpty() ? column : order) + QStringLiteral(";");
}

std::optional<TabRows> ListDescription::rows(const QString& field, const QString& prefix) const
{
    const std::optional<QString> column = searchFields.columnOf(field);
    if (!column)
        return std::nullopt;
    return QueryRows::read(statement(*column), {LikePrefix::pattern(prefix)}, columns);
}

std::unique_ptr<EarlyRead> ListDescription::startRows(const QString& field, const QString& prefix) const
{
    const std::optional<QString> column = searchFields.columnOf(field);
    if (!column)
        return nullptr;
    return std::make_unique<EarlyRead>(statement(*column), QVariantList{LikePrefix::pattern(prefix)});
}
