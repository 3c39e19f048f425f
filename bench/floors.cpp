// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/floors.h"

#include "bench/measure.h"
#include "db/class1.h"
#include "db/dberror.h"
#include "db/module1.h"
#include "core/settings.h"
#include "db/sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

// Fetched through Module1 on every call, never cached, so each floor statement runs on whatever
// connection the program holds at that moment.
QSqlDatabase Floors::db()
{
    return Module1::conexion().db();
}

// Column positions are looked up once from the result's record, before any row is read. Each row
// then fetches every named column by position and throws the value away, so the floor pays for the
// same conversions the screen does. With an empty column list, the rows are only counted.
int Floors::select(const QString& statement, const QVariantList& values, const QStringList& columns) const
{
    QSqlQuery query = Sql::ejecutar(db(), statement, values);
    std::vector<int> positions;
    const QSqlRecord record = query.record();
    for (const QString& column : columns)
        positions.push_back(record.indexOf(column));
    int rows = 0;
    while (query.next()) {
        for (const int position : positions) {
            const QVariant value = query.value(position);
            Q_UNUSED(value);
        }
        ++rows;
    }
    return rows;
}

// Values are bound by position, in list order, onto the one prepared query. The first row that
// fails throws at once; rows executed before it are left to whatever transaction begin() opened.
void Floors::changeEach(const QString& statement, const QList<QVariantList>& valuesPerRow) const
{
    QSqlQuery query(db());
    if (!query.prepare(statement))
        throw DbError::from(query.lastError());
    for (const QVariantList& values : valuesPerRow) {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(static_cast<int>(i), values.at(i));
        if (!query.exec())
            throw DbError::from(query.lastError());
    }
}

// begin() and commit() wrap a batch of changes in one transaction on the program's connection, and
// throw DbError when the driver refuses.
void Floors::begin() const
{
    QSqlDatabase db = Floors::db();
    if (!db.transaction())
        throw DbError::from(db.lastError());
}

void Floors::commit() const
{
    QSqlDatabase db = Floors::db();
    if (!db.commit())
        throw DbError::from(db.lastError());
}

// A named connection of its own, so the program's connection is left as it is. Only Class1::open
// is timed; preparing and closing are not. The handle lives in the inner block so that it is gone
// before removeDatabase, which Qt needs to drop the connection without it still being in use.
double Floors::connectionOpening()
{
    const QString name = QStringLiteral("bench-floor-connection");
    double ms = 0;
    {
        QSqlDatabase db = Class1::prepare(name, Settings::connection());
        ms = Measure::time([&] { Class1::open(db); });
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ms;
}
