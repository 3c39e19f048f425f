// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A list as it goes into a spreadsheet file: a name, the columns with what kind of value each
// holds, and the rows as text. Whole numbers and amounts are plain decimal text ("12", "47.55"),
// days are ISO dates ("2026-03-07"); a cell that does not read as its column's kind is written
// as the text it is.
struct SheetColumn {
    enum class Kind { Text, Whole, Amount, Date };
    QString heading;
    Kind kind = Kind::Text;
};

struct SheetTable {
    QString name;
    QList<SheetColumn> columns;
    QList<QStringList> rows;

    QStringList headings() const
    {
        QStringList texts;
        for (const SheetColumn& column : columns)
            texts.append(column.heading);
        return texts;
    }
};
