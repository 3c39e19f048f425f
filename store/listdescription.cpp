// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/listdescription.h"

#include "store/likeprefix.h"

QString ListDescription::statement(const QString& column) const
{
    // Built as SELECT, columns, FROM, table, joins, WHERE. joined follows the table name directly,
    // so it must begin with a space. With empty selected and order, table clientes and column
    // nombre, this gives "SELECT * FROM clientes WHERE nombre  LIKE ? ORDER BY nombre;".
    return QStringLiteral("SELECT ") + (selected.isEmpty() ? QStringLiteral("*") : selected) + QStringLiteral(" FROM ")
           + table + joined + QStringLiteral(" WHERE ") + column
           + QStringLiteral("  LIKE ? ORDER BY ") + (order.isEmpty() ? column : order) + QStringLiteral(";");
}

namespace {

// The LIKE pattern of what was typed for a field: its start, or anywhere in it.
QString patternFor(const SearchFields::Field& field, const QString& typed)
{
    const QString pattern = LikePrefix::pattern(typed);
    // An Anywhere field gets a leading % as well, so "ana" becomes "%ana%".
    return field.match == SearchFields::Match::Anywhere ? QLatin1Char('%') + pattern : pattern;
}

} // namespace

std::optional<TabRows> ListDescription::rows(const QString& field, const QString& prefix) const
{
    const std::optional<SearchFields::Field> searched = searchFields.fieldOf(field);
    // An unknown field returns before any statement is built or run.
    if (!searched)
        return std::nullopt;
    return QueryRows::read(statement(searched->column), {patternFor(*searched, prefix)}, columns);
}

std::unique_ptr<EarlyRead> ListDescription::startRows(const QString& field, const QString& prefix) const
{
    const std::optional<SearchFields::Field> searched = searchFields.fieldOf(field);
    // The same check as rows, with nullptr in place of an empty optional.
    if (!searched)
        return nullptr;
    return std::make_unique<EarlyRead>(statement(searched->column), QVariantList{patternFor(*searched, prefix)});
}
