// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/searchfields.h"

SearchFields::SearchFields(std::initializer_list<Field> fields)
    : fields_(fields)
{
}

// Used by with and without to build the new table from an edited copy.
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
    if (const std::optional<Field> field = fieldOf(caption))
        return field->column;
    return std::nullopt;
}

std::optional<SearchFields::Field> SearchFields::fieldOf(const QString& caption) const
{
    // The first field with the caption wins if two share it.
    for (const Field& field : fields_) {
        if (field.caption == caption)
            return field;
    }
    return std::nullopt;
}

SearchFields SearchFields::with(const Field& added, const QString& after) const
{
    QList<Field> fields = fields_;
    qsizetype at = fields.size();
    // The last field captioned `after` sets the place, and with none the field goes at the end:
    // for A, B, with(X, "A") gives A, X, B and with(X, "Z") gives A, B, X.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields.at(i).caption == after)
            at = i + 1;
    }
    fields.insert(at, added);
    return SearchFields(std::move(fields));
}

SearchFields SearchFields::without(const QString& caption) const
{
    QList<Field> kept;
    // Drops every field with the caption; an unknown caption keeps all of them.
    for (const Field& field : fields_) {
        if (field.caption != caption)
            kept.append(field);
    }
    return SearchFields(std::move(kept));
}
