// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The statements that create the tarquel database and its three tables.
class Schema {
public:
    // The statements of the schema file, for a database of the given name.
    static QStringList statements(const QString& databaseName = QStringLiteral("tarquel"));

    // Creates the database (if missing) and its tables on an open server connection.
    // Throws DbError.
    static void load(QSqlDatabase server, const QString& databaseName = QStringLiteral("tarquel"));

    // Readies the database the connection uses: creates the table of operation keys and the
    // journal's tables where they are missing (the only tables the program ever creates there), and the indexes of the schema
    // file where they are missing (an index that cannot be made is done without), and gives sale
    // lines without a kept price theirs (LinePriceFill). Returns a notice for the
    // operator when some of the three tables cannot hold a transaction, otherwise nothing.
    // Throws DbError.
    static QString prepararBase(QSqlDatabase db);

    // Those of the three tables whose storage engine has no transactions (MyISAM), by name.
    static QStringList tablasSinTransacciones(QSqlDatabase db);
};
