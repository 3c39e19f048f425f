// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class DumpCheck;

// Loads a checked copy all or nothing: the rows go into tables of their own beside the
// program's (restaurando_clientes...), made as the copy describes them; every table of the
// program the copy lacks (the journal in a copy of an older version) gets an empty one made as
// the schema file makes it. Each table's next key is set past every key the current data hold
// or name, so that nothing new is stored under a key the copy saved before the restore knows.
// Once the rows are counted and match the copy, one RENAME TABLE puts all of them in place at
// once and the tables they replace are dropped. Until then the program's tables are not
// touched, and a load that fails drops what it made.
class DumpLoad {
public:
    explicit DumpLoad(QSqlDatabase db);

    // Reads the copy again with `reading`; `checked` is the first reading's verdict (rows,
    // tables to load by column name). Empty when the copy is in place; otherwise why not, in
    // Spanish (the data are as they were).
    QString run(DumpCheck& reading, const DumpCheck& checked);

    // The rows each table holds after a load, by table.
    QMap<QString, qint64> found() const { return found_; }
    // The program's tables the copy did not hold, left empty by the load.
    QStringList emptied() const { return emptied_; }

    // Drops every table a restore makes beside the program's. Returns the server's words for
    // the first that could not be dropped, or nothing.
    static QString dropStaging(QSqlDatabase db);

private:
    QString load(DumpCheck& check, const DumpCheck& checked);
    QString addEmptyTables();
    QString keepKeysAhead();
    QString swap();
    // Runs one statement; empty or the server's words.
    QString exec(const QString& statement);
    static QString exec(QSqlDatabase db, const QString& statement);

    QSqlDatabase db_;
    QMap<QString, qint64> found_;
    // The tables the copy made, in its order.
    QStringList loaded_;
    QStringList emptied_;
};
