/*
 * Holds caption–column pairs in their given order; captions() lists the captions, and columnOf
 * maps a chosen one back to its column.
 */
#include "catalogue/searchfields.h"

SearchFields::SearchFields(std::initializer_list<Field> fields)
    : fields_(fields)
{
}

QStringList SearchFields::captions() const
{
    QStringList result;
    for (const Field& field : fields_)
        result << field.caption;
    return result;
}

std::optional<QString> SearchFields::columnOf(const QString& caption) const
{
    for (const Field& field : fields_) {
        // With duplicate captions, the first one wins.
        if (field.caption == caption)
            return field.column;
    }
    return std::nullopt;
}
