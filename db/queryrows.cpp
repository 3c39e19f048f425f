// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/queryrows.h"

#include "db/clientquery.h"
#include "db/sql.h"

#include <vector>

// The rows are filled inside the callback that Sql::leer runs, captured by reference, and returned
// once leer is done; a DbError thrown inside the callback leaves read without returning any rows.
TabRows QueryRows::read(const QString& statement, const QVariantList& values, const QList<Column>& columns)
{
    TabRows rows;
    Sql::leer(statement, [&](const QSqlDatabase& db) {
        ClientQuery query(db, statement, values);
        rows = fill(query, columns);
    });
    return rows;
}

TabRows QueryRows::fill(ClientQuery& query, const QList<Column>& columns)
{
    // Each column's position is looked up once, by name, before any row is read; a negative
    // position marks a column the statement does not have.
    std::vector<int> positions;
    positions.reserve(static_cast<size_t>(columns.size()));
    for (const Column& column : columns)
        positions.push_back(query.column(column.name));
    TabRows rows;
    while (query.next()) {
        // One grid row for each query row, with one cell for each requested column, in the order
        // the columns were given.
        rows.startRow();
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const int position = positions[static_cast<size_t>(c)];
            // A column the statement lacks reads as NULL, as the driver gives it.
            if (columns.at(c).asNumber)
                rows.addNumber(position < 0 ? QStringView() : query.text(position));
            else
                rows.addUtf8(position < 0 ? QByteArrayView() : query.bytes(position));
        }
    }
    return rows;
}
