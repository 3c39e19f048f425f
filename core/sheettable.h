// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A list as it goes into a spreadsheet file: a name, the columns with what kind of value each
// holds, and the rows as text. Whole numbers, amounts and other numbers (quantities) are plain
// decimal text ("12", "47.55", "0.125"), days are ISO dates ("2026-03-07"); a cell that does not
// read as its column's kind is written as the text it is.
struct SheetColumn {
    enum class Kind { Text, Whole, Amount, Number, Date };
    QString heading;
    Kind kind = Kind::Text;
};

// A total or a count of the list: what it is, how many (a whole number) and the amount; either
// may be empty.
struct SheetTotal {
    QString concepto;
    QString cantidad;
    QString importe;
};

struct SheetTable {
    QString name;
    QList<SheetColumn> columns;
    QList<QStringList> rows;
    // Kept off the rows, so that a sum over a column of the rows gives the list's own total:
    // a sheet of their own in a workbook, apart beside the rows in a CSV file.
    QList<SheetTotal> totals;

    QStringList headings() const
    {
        QStringList texts;
        for (const SheetColumn& column : columns)
            texts.append(column.heading);
        return texts;
    }

    // The totals as a list of their own, "Resumen": Concepto, Cantidad, Importe.
    SheetTable summary() const
    {
        SheetTable sheet{QStringLiteral("Resumen"),
                         {{QStringLiteral("Concepto"), SheetColumn::Kind::Text},
                          {QStringLiteral("Cantidad"), SheetColumn::Kind::Whole},
                          {QStringLiteral("Importe"), SheetColumn::Kind::Amount}},
                         {},
                         {}};
        for (const SheetTotal& total : totals)
            sheet.rows.append({total.concepto, total.cantidad, total.importe});
        return sheet;
    }
};
