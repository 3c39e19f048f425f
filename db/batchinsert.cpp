// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/batchinsert.h"

#include "db/sql.h"

#include <algorithm>

namespace BatchInsert {

void run(const QString& table, const QString& rowPattern, const QList<QVariantList>& rows, int rowsPerStatement)
{
    // A rowsPerStatement of zero or less still moves one row per statement, so the loop always
    // ends; with no rows, no statement runs.
    const qsizetype step = std::max(1, rowsPerStatement);
    for (qsizetype first = 0; first < rows.size(); first += step) {
        // The last statement takes what remains: 1,203 rows at 500 give statements of 500, 500 and
        // 203.
        const qsizetype count = std::min(step, rows.size() - first);
        QString statement = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES ");
        QVariantList values;
        for (qsizetype r = first; r < first + count; ++r) {
            if (r > first)
                statement += QLatin1Char(',');
            statement += rowPattern;
            // Values are appended in row order, so they meet the ?s in the order the patterns were
            // joined.
            values += rows.at(r);
        }
        Sql::cambio(statement + QLatin1Char(';'), values);
    }
}

} // namespace BatchInsert
