// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/csvreader.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which column of a file holds each value an import takes, and whether the first row names the
// columns instead of holding a record.
struct ImportMapping {
    bool heading = false;
    QList<int> columns;  // per value, the column (from 0), or -1 for none

    // The value of the record in the column mapped to the given value, without blanks around.
    QString value(const CsvRecord& record, int field) const;
};

// One value an import takes: its name as the screens show it, and the headings that name it
// in the files schools keep (compared without accents, case, blanks or punctuation).
struct ImportField {
    QString name;
    QStringList headings;
};

namespace ImportColumns {

// The text a heading is compared by: "Teléfono " and "TELEFONO" alike.
QString comparable(const QString& heading);

// The mapping a file suggests: when a cell of its first row names a value, that row is a heading
// and every value it names is mapped to its column; otherwise the values take the first columns
// in their order.
ImportMapping guess(const CsvContent& content, const QList<ImportField>& fields);

// How many columns the widest row has.
int columnCount(const CsvContent& content);

} // namespace ImportColumns
