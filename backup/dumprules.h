// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "backup/dumplexer.h"


#include <QByteArray>
#include <QString>
#include <QStringList>

// What one statement of a dump is, checked against the few shapes a dump of the program's
// tables is made of. Only tables and rows are ever sent to a server, rebuilt from their checked
// tokens; every other statement the dump holds is read for what it says and never run.
struct DumpReading {
    enum class Kind {
        Nothing,     // a statement a dump writes that a restore need not run (SET, LOCK, DROP...)
        Table,       // CREATE TABLE: table, columns, engine, charset, values (the definition)
        Rows,        // INSERT of plain values: table, rows, values
        Database,    // CREATE DATABASE
        StoredCode,  // a procedure, function, trigger, view or event, or a DELIMITER
        OtherTable,  // a statement on a table that is not the program's: table
        Refused,     // anything else: why
    };
    Kind kind = Kind::Refused;
    QString table;
    QStringList columns;
    QStringList types;  // each column's type word, in lower case (int, varchar, decimal...)
    QString engine;
    QString charset;
    qint64 rows = 0;
    // What follows the table's name, rebuilt from the checked tokens: for Rows
    // "VALUES (1,'a'),(2,'b')" or "(`id`,`nombre`) VALUES ...", for Table the columns, keys
    // and options.
    QByteArray values;
    QString why;
};

class DumpRules {
public:
    // The tables a copy of the program's database may hold: those the schema file makes.
    static QStringList programTables();
    // A table a restore made beside the program's and a copy may hold when a restore was cut off
    // as it was made: read, and never loaded.
    static bool restoreLeftover(const QString& table);

    static DumpReading read(const DumpStatement& statement);
};
