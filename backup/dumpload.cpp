// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/dumpload.h"

#include "backup/dumpcheck.h"
#include "backup/dumprules.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

namespace {

QString quotedName(const QString& name)
{
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
}

// A checked statement rebuilt from its tokens, as text for the server; none when it is not UTF-8.
bool utf8Text(const QByteArray& bytes, QString& text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    text = utf8(bytes);
    return !utf8.hasError();
}

} // namespace

DumpLoad::DumpLoad(QSqlDatabase db) : db_(std::move(db))
{
}

QString DumpLoad::stagingName(const QString& table)
{
    return QStringLiteral("restaurando_") + table;
}

QString DumpLoad::replacedName(const QString& table)
{
    return QStringLiteral("anterior_") + table;
}

QString DumpLoad::exec(const QString& statement)
{
    QSqlQuery query(db_);
    if (query.exec(statement))
        return {};
    const QSqlError error = query.lastError();
    return QStringLiteral("ERROR %1: %2").arg(error.nativeErrorCode(), error.databaseText().left(300));
}

void DumpLoad::dropStaging()
{
    for (const QString& table : DumpRules::programTables)
        exec(QStringLiteral("DROP TABLE IF EXISTS ") + quotedName(stagingName(table)));
}

QString DumpLoad::run(DumpCheck& check, const QMap<QString, qint64>& expected)
{
    found_.clear();
    loaded_.clear();
    // Rows are loaded as the dump loads them: an id of 0 stays 0, and a value that does not fit
    // is an error rather than a value cut short.
    QString why = exec(QStringLiteral("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO,STRICT_ALL_TABLES'"));
    if (why.isEmpty())
        why = load(check, expected);
    if (why.isEmpty())
        why = swap();
    if (!why.isEmpty())
        dropStaging();
    return why;
}

QString DumpLoad::load(DumpCheck& check, const QMap<QString, qint64>& expected)
{
    // Left over from a restore that was cut off: they are this program's own, and of no use.
    for (const QString& table : DumpRules::programTables) {
        for (const QString& name : {stagingName(table), replacedName(table)}) {
            if (const QString why = exec(QStringLiteral("DROP TABLE IF EXISTS ") + quotedName(name)); !why.isEmpty())
                return why;
        }
    }

    // Each table is made as the copy describes it, under its staging name, and filled.
    const bool loaded = check.examine([this](const DumpReading& reading) -> QString {
        QString text;
        if (!utf8Text(reading.values, text))
            return QStringLiteral("la copia tiene texto de %1 que no es UTF-8").arg(reading.table);
        if (reading.kind == DumpReading::Kind::Table) {
            const QString why = exec(QStringLiteral("CREATE TABLE ") + quotedName(stagingName(reading.table))
                                     + QLatin1Char(' ') + text);
            if (!why.isEmpty())
                return QStringLiteral("no se pudo crear la tabla %1 (%2)").arg(stagingName(reading.table), why);
            loaded_.append(reading.table);
            return {};
        }
        const QString why = exec(QStringLiteral("INSERT INTO ") + quotedName(stagingName(reading.table)) + QLatin1Char(' ') + text);
        return why.isEmpty() ? QString() : QStringLiteral("el servidor no aceptó filas de %1 (%2)").arg(reading.table, why);
    });
    if (!loaded)
        return check.problem();

    QStringList differences;
    for (const QString& table : std::as_const(loaded_)) {
        QSqlQuery count(db_);
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + quotedName(stagingName(table))) || !count.next())
            return QStringLiteral("no se pudieron contar las filas cargadas de %1").arg(table);
        const qint64 rows = count.value(0).toLongLong();
        found_.insert(table, rows);
        if (rows != expected.value(table))
            differences.append(QStringLiteral("la tabla %1 recibió %2 filas y la copia tiene %3")
                                   .arg(table).arg(rows).arg(expected.value(table)));
    }
    return differences.join(QStringLiteral("; "));
}

// One RENAME TABLE: every table changes at once, or none does.
QString DumpLoad::swap()
{
    QSqlQuery present(db_);
    if (!present.exec(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()")))
        return QStringLiteral("no se pudieron leer las tablas de la base de datos");
    QStringList existing;
    while (present.next())
        existing.append(present.value(0).toString());
    QStringList renames;
    QStringList replaced;
    for (const QString& table : std::as_const(loaded_)) {
        if (existing.contains(table)) {
            renames.append(quotedName(table) + QStringLiteral(" TO ") + quotedName(replacedName(table)));
            replaced.append(replacedName(table));
        }
        renames.append(quotedName(stagingName(table)) + QStringLiteral(" TO ") + quotedName(table));
    }
    if (const QString why = exec(QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", "))); !why.isEmpty())
        return QStringLiteral("no se pudieron poner las tablas cargadas en lugar de las actuales (%1)").arg(why);
    for (const QString& table : std::as_const(replaced))
        exec(QStringLiteral("DROP TABLE IF EXISTS ") + quotedName(table));
    return {};
}
