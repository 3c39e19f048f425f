// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The floor of a case: the same statements through the same QMYSQL connection, with nothing
// around them. A query is prepared, its values bound, run forward-only and read to its end,
// fetching the columns the screen shows; changes are prepared once and executed for each row.
class Floors {
public:
    // Returns the number of rows read. Throws DbError.
    int select(const QString& statement, const QVariantList& values, const QStringList& columns) const;

    // A statement prepared once and executed with each list of values. Throws DbError.
    void changeEach(const QString& statement, const QList<QVariantList>& valuesPerRow) const;

    void begin() const;
    void commit() const;

    // Opens a connection to the program's database as the program does (the same settings and
    // session statements), then closes it. Returns the milliseconds the opening took.
    static double connectionOpening();

private:
    // The program's own connection, fetched anew each time: opening the main menu replaces it.
    static QSqlDatabase db();
};
