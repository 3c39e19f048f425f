// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// The fields a list can be searched by: the caption the operator picks in the search box and
// the column it stands for. Only the columns of this table ever reach a statement.
class SearchFields {
public:
    // Where in the column the typed text may stand.
    enum class Match { Start, Anywhere };

    struct Field {
        QString caption;
        QString column;
        Match match = Match::Start;
    };

    SearchFields(std::initializer_list<Field> fields);

    // The captions in the order the search box lists them.
    QStringList captions() const;

    // The column of a caption, compared exactly (case and accents count); none for any other
    // text, such as a field name half typed.
    std::optional<QString> columnOf(const QString& caption) const;

    // The field of a caption, by the same comparison; none for any other text.
    std::optional<Field> fieldOf(const QString& caption) const;

    // The same table less one field.
    SearchFields without(const QString& caption) const;
    // The same table with one more field, placed after the one captioned after.
    SearchFields with(const Field& added, const QString& after) const;

private:
    explicit SearchFields(QList<Field> fields);

    QList<Field> fields_;
};
