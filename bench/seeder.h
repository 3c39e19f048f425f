// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Fills the private server with a school's worth of data (BenchData) once, and on later runs
// finds it there and only puts back what an interrupted run may have left changed.
class Seeder {
public:
    // server: an open connection to the server, no database chosen. Throws DbError.
    explicit Seeder(QSqlDatabase server);

    // True when the data had to be written now.
    bool ensure();

    // Articles 1 to count with their bar codes, names and prices, the same at every run.
    // Throws DbError.
    static void insertArticles(QSqlDatabase db, int count);

private:
    bool alreadySeeded();
    void undoBenchmarkChanges();
    void seed();
    void seedCustomers();
    void seedArticles();
    void seedLines();
    qint64 count(const QString& statement, const QVariantList& values = {});
    void exec(const QString& statement);

    QSqlDatabase db_;
};
