// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

struct DumpReading;

// Reads a backup copy (a gzip-compressed dump of the program's database, as guarda.sh writes
// it) from start to end and says whether it can be restored: the file decompresses to its end,
// it is a dump of one database, it ends with the dump's closing line, it holds the program's
// tables and no others, no stored code (procedures, triggers, views,
// events), and every statement is one a dump of those tables is made of (DumpRules). It
// counts the rows of every table and notes where the tables' engine or character set differs
// from the program's.
class DumpCheck {
public:
    // The tables whose rows a copy and a restore are checked by.
    static const QStringList checkedTables;

    // Given each checked CREATE TABLE and INSERT (as DumpRules read and rebuilt them) while the
    // copy is read; returns why it could not take it, or nothing.
    using Sink = std::function<QString(const DumpReading& reading)>;

    explicit DumpCheck(const QString& path);

    // True when the copy can be restored; otherwise problem() says why, in Spanish. With a
    // sink, the rows are handed to it as they are read (and a refusal stops the reading).
    bool examine(const Sink& sink = {});

    QString problem() const { return problem_; }
    // Rows of each table the dump holds (a table without rows is 0).
    QMap<QString, qint64> rows() const { return rows_; }
    // "clientes 3, articulos 2, clientesxarticulos 7"
    QString rowSummary() const;
    // How the copy's tables differ from those the program makes: one text a table whose engine
    // or character set differs ("clientes: MyISAM en lugar de InnoDB, latin1 en lugar de utf8mb4").
    QStringList changes() const { return changes_; }
    // The copy's tables whose columns are the program's in another order or of another type that
    // holds the same values (an older version's form): loaded into the program's own structure,
    // by column name. Each with the copy's columns in the copy's order.
    QMap<QString, QStringList> reshaped() const { return reshaped_; }
    // The program's tables the copy does not hold (a copy of an older version has no journal).
    QStringList missingTables() const { return missing_; }

    // The columns, engine and character set of each table as the program creates it.
    struct TableForm {
        QStringList columns;
        QStringList types;
        QString engine;
        QString charset;
    };
    static QMap<QString, TableForm> programForms();

private:
    class Reader;

    bool refuse(const QString& why);

    QString path_;
    QString problem_;
    QMap<QString, qint64> rows_;
    QStringList changes_;
    QStringList missing_;
    QMap<QString, QStringList> reshaped_;
};
