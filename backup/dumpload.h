// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class DumpCheck;

// Loads a checked copy all or nothing: the rows go into tables of their own beside the
// program's (restaurando_clientes...), made as the copy describes them; once their rows
// are counted and match the copy, one RENAME TABLE puts all of them in place at once and the
// tables they replace are dropped. Until then the program's tables are not touched, and a load
// that fails drops what it made.
class DumpLoad {
public:
    explicit DumpLoad(QSqlDatabase db);

    // Empty when the copy is in place; otherwise why not, in Spanish (the data are as they were).
    QString run(DumpCheck& check, const QMap<QString, qint64>& expected);

    // The rows each table holds after a load, by table.
    QMap<QString, qint64> found() const { return found_; }

    static QString stagingName(const QString& table);
    static QString replacedName(const QString& table);

private:
    QString load(DumpCheck& check, const QMap<QString, qint64>& expected);
    QString swap();
    void dropStaging();
    // Runs one statement; empty or the server's words.
    QString exec(const QString& statement);

    QSqlDatabase db_;
    QMap<QString, qint64> found_;
    // The tables the copy made, in its order; only these replace the program's.
    QStringList loaded_;
};
