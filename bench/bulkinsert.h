// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Writes many rows into one table with multi-row INSERTs whose values are all bound: a batch
// of rows is one statement, prepared once and executed again for every full batch.
class BulkInsert {
public:
    BulkInsert(QSqlDatabase db, const QString& table, const QStringList& columns, int rowsPerStatement);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // One row's values, in the order of the columns. Throws DbError.
    void add(const QVariantList& row);
    // Writes what is pending. Throws DbError.
    void finish();

private:
    QString statementFor(int rows) const;
    void write(QSqlQuery& query);

    QSqlDatabase db_;
    QString table_;
    QStringList columns_;
    int rowsPerStatement_;
    QSqlQuery full_;
    QVariantList pending_;
};
