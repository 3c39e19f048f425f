// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Reads a backup copy (a gzip-compressed dump of the program's database, as guarda.sh writes
// it) from start to end without touching any database, and says whether it can be restored:
// the file decompresses to its end, it is a dump of one database, it ends with the dump's
// closing line, it holds the program's tables and no others, no stored code (procedures,
// triggers, views, events) and no statement beyond those a dump of plain tables is made of.
// It counts the rows of every table.
class DumpCheck {
public:
    // The tables whose rows a copy and a restore are checked by.
    static const QStringList checkedTables;
    // One row with the rows of each checked table, in the order of checkedTables; a fixed text,
    // as table names cannot be bound.
    static QString countStatement();

    explicit DumpCheck(const QString& path);

    // True when the copy can be restored; otherwise problem() says why, in Spanish.
    bool examine();

    QString problem() const { return problem_; }
    // Rows of each table the dump holds rows of (a table without rows is 0).
    QMap<QString, qint64> rows() const { return rows_; }
    // "clientes 3, articulos 2, clientesxarticulos 7"
    QString rowSummary() const;

private:
    class Reader;

    bool refuse(const QString& why);

    QString path_;
    QString problem_;
    QMap<QString, qint64> rows_;
};
