// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/searchfields.h"

SearchFields::SearchFields(std::initializer_list<Field> fields)
    : fields_(fields)
{
}

SearchFields::SearchFields(QList<Field> fields)
    : fields_(std::move(fields))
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
        if (field.caption == caption)
            return field.column;
    }
    return std::nullopt;
}

SearchFields SearchFields::without(const QString& caption) const
{
    QList<Field> kept;
    for (const Field& field : fields_) {
        if (field.caption != caption)
            kept.append(field);
    }
    return SearchFields(std::move(kept));
}
