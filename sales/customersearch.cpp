/*
 * Turns a search field's name into one of three fixed SELECT statements on clientes, and a typed
 * prefix into the LIKE pattern bound to that statement's single placeholder. The column is never
 * built from typed text. Only the prefix varies, and only as a bound value.
 */
#include "sales/customersearch.h"

#include <array>

namespace {

struct SearchField {
    QString field;
    QString statement;
};

const std::array<SearchField, 3>& searchFields()
{
    // Built once, on first use, and shared by every later call; statementFor scans it in this
    // order.
    static const std::array<SearchField, 3> fields{{
        {QStringLiteral("Código"), QStringLiteral("SELECT * FROM clientes WHERE id  LIKE ? ORDER BY id;")},
        {QStringLiteral("Apellido"), QStringLiteral("SELECT * FROM clientes WHERE nombre  LIKE ? ORDER BY nombre;")},
        {QStringLiteral("Telefono"), QStringLiteral("SELECT * FROM clientes WHERE telefono  LIKE ? ORDER BY telefono;")},
    }};
    return fields;
}

} // namespace

QString CustomerSearch::statementFor(const QString& field)
{
    for (const SearchField& known : searchFields()) {
        if (known.field == field)
            return known.statement;
    }
    return {};
}

QString CustomerSearch::patternFor(const QString& prefix)
{
    // The backslash is LIKE's escape character: doubled, it stands for itself.
    QString pattern = prefix;
    // E.g. a typed a\b becomes the pattern a\\b%. Typed % and _ are left untouched.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return pattern + QLatin1Char('%');
}
