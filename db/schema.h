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

    // The tables the schema file makes, in its order: every table of the program's.
    static QStringList tables();
    // The statement that makes one of them, under another name (for a restore's staging table);
    // empty for a table the schema file does not make.
    static QString createStatement(const QString& table, const QString& as);

    // A restore's tables beside the program's: restaurando_x while it loads, anterior_x while it
    // swaps. Named for the program's tables only.
    static QString stagingName(const QString& table);
    static QString replacedName(const QString& table);
    // The name of the lock a restore holds on the database while its tables stand beside the
    // program's, as an expression of the connection's database.
    static QString restoreLock();
    // Drops what a restore that was cut off left beside the program's tables, unless a restore
    // is running now; returns the tables dropped. Throws DbError.
    static QStringList dropRestoreLeftovers(QSqlDatabase db);

    // Those of the three tables whose storage engine has no transactions (MyISAM), by name.
    static QStringList tablasSinTransacciones(QSqlDatabase db);
};
