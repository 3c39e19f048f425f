// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/dumpload.h"

#include "backup/dumpcheck.h"
#include "backup/dumprules.h"
#include "db/schema.h"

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

QString DumpLoad::exec(const QString& statement)
{
    return exec(db_, statement);
}

QString DumpLoad::exec(QSqlDatabase db, const QString& statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return {};
    const QSqlError error = query.lastError();
    return QStringLiteral("ERROR %1: %2").arg(error.nativeErrorCode(), error.databaseText().left(300));
}

QString DumpLoad::dropStaging(QSqlDatabase db)
{
    QString first;
    for (const QString& table : DumpRules::programTables()) {
        for (const QString& name : {Schema::Schema::stagingName(table), Schema::Schema::replacedName(table)}) {
            const QString why = exec(db, QStringLiteral("DROP TABLE IF EXISTS ") + quotedName(name));
            if (first.isEmpty())
                first = why;
        }
    }
    return first;
}

QString DumpLoad::run(DumpCheck& check, const DumpCheck& checked)
{
    found_.clear();
    loaded_.clear();
    emptied_.clear();
    // Rows are loaded as the dump loads them: an id of 0 stays 0, and a value that does not fit
    // is an error rather than a value cut short.
    QString why = exec(QStringLiteral("SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO,STRICT_ALL_TABLES'"));
    // Held while the tables stand beside the program's: a till starting meanwhile leaves them be.
    if (why.isEmpty()) {
        QSqlQuery lock(db_);
        if (!lock.exec(QStringLiteral("SELECT GET_LOCK(") + Schema::restoreLock() + QStringLiteral(", 0)")) || !lock.next()
            || lock.value(0).toInt() != 1)
            why = QStringLiteral("otra restauración está en curso en esta base de datos");
    }
    if (why.isEmpty())
        why = load(check, checked);
    if (why.isEmpty())
        why = addEmptyTables();
    if (why.isEmpty())
        why = keepKeysAhead();
    if (why.isEmpty())
        why = swap();
    if (!why.isEmpty())
        dropStaging(db_);
    exec(QStringLiteral("DO RELEASE_LOCK(") + Schema::restoreLock() + QLatin1Char(')'));
    return why;
}

QString DumpLoad::load(DumpCheck& check, const DumpCheck& checked)
{
    const QMap<QString, qint64> expected = checked.rows();
    const QMap<QString, QStringList> reshaped = checked.reshaped();
    // Left over from a restore that was cut off: they are this program's own, and of no use.
    if (const QString why = dropStaging(db_); !why.isEmpty())
        return why;

    // Each table is made as the copy describes it, under its staging name, and filled.
    // A table of an older form is made as the program makes it, and its rows go in by the
    // copy's column names.
    const bool loaded = check.examine([this, &reshaped](const DumpReading& reading) -> QString {
        QString text;
        if (!utf8Text(reading.values, text))
            return QStringLiteral("la copia tiene texto de %1 que no es UTF-8").arg(reading.table);
        const bool byName = reshaped.contains(reading.table);
        if (reading.kind == DumpReading::Kind::Table) {
            const QString staging = Schema::stagingName(reading.table);
            const QString why = exec(byName ? Schema::createStatement(reading.table, staging)
                                            : QStringLiteral("CREATE TABLE ") + quotedName(staging) + QLatin1Char(' ') + text);
            if (!why.isEmpty())
                return QStringLiteral("no se pudo crear la tabla %1 (%2)").arg(Schema::stagingName(reading.table), why);
            loaded_.append(reading.table);
            return {};
        }
        if (byName && text.startsWith(QLatin1String("VALUES"))) {
            QStringList names;
            for (const QString& column : reshaped.value(reading.table))
                names.append(quotedName(column));
            text.prepend(QLatin1Char('(') + names.join(QLatin1Char(',')) + QStringLiteral(") "));
        }
        const QString why = exec(QStringLiteral("INSERT INTO ") + quotedName(Schema::stagingName(reading.table)) + QLatin1Char(' ') + text);
        return why.isEmpty() ? QString() : QStringLiteral("el servidor no aceptó filas de %1 (%2)").arg(reading.table, why);
    });
    if (!loaded)
        return check.problem();

    QStringList differences;
    for (const QString& table : std::as_const(loaded_)) {
        QSqlQuery count(db_);
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + quotedName(Schema::stagingName(table))) || !count.next())
            return QStringLiteral("no se pudieron contar las filas cargadas de %1").arg(table);
        const qint64 rows = count.value(0).toLongLong();
        found_.insert(table, rows);
        if (rows != expected.value(table))
            differences.append(QStringLiteral("la tabla %1 recibió %2 filas y la copia tiene %3")
                                   .arg(table).arg(rows).arg(expected.value(table)));
    }
    return differences.join(QStringLiteral("; "));
}

// The program's tables the copy lacks are made empty, as the schema file makes them: the copy's
// books hold nothing of them, and the rows they hold now are in the copy saved before.
QString DumpLoad::addEmptyTables()
{
    for (const QString& table : DumpRules::programTables()) {
        if (loaded_.contains(table))
            continue;
        const QString why = exec(Schema::createStatement(table, Schema::stagingName(table)));
        if (!why.isEmpty())
            return QStringLiteral("no se pudo crear la tabla %1 (%2)").arg(Schema::stagingName(table), why);
        emptied_.append(table);
        found_.insert(table, 0);
    }
    return {};
}

namespace {

// Where the journal names the keys of other tables: an annulled line is kept out of
// clientesxarticulos, and every entry names its customer.
struct KeyReference {
    QString table;
    QString column;
    QString keyOf;
};

const QList<KeyReference>& keyReferences()
{
    static const QList<KeyReference> references = {
        {QStringLiteral("diarioitems"), QStringLiteral("id_item"), QStringLiteral("clientesxarticulos")},
        {QStringLiteral("anulados"), QStringLiteral("id"), QStringLiteral("clientesxarticulos")},
        {QStringLiteral("anulados"), QStringLiteral("id_cliente"), QStringLiteral("clientes")},
        {QStringLiteral("anulados"), QStringLiteral("id_articulo"), QStringLiteral("articulos")},
        {QStringLiteral("diario"), QStringLiteral("id_cliente"), QStringLiteral("clientes")},
        {QStringLiteral("diario"), QStringLiteral("id_origen"), QStringLiteral("diario")},
    };
    return references;
}

} // namespace

// Each new table's next key goes past the highest the current data hold, were about to give
// or name anywhere (the copy saved before the restore keeps all of them): a sale stored after a
// restore never takes the number of a line that copy's journal speaks of.
QString DumpLoad::keepKeysAhead()
{
    QSqlQuery next(db_);
    if (!next.exec(QStringLiteral("SELECT TABLE_NAME, AUTO_INCREMENT FROM information_schema.TABLES "
                                  "WHERE TABLE_SCHEMA = DATABASE() AND AUTO_INCREMENT IS NOT NULL")))
        return QStringLiteral("no se pudieron leer las claves de las tablas actuales");
    QMap<QString, qint64> nextKey;
    while (next.next())
        nextKey.insert(next.value(0).toString(), next.value(1).toLongLong());
    const auto highest = [this](const QString& table, const QString& column) -> qint64 {
        QSqlQuery max(db_);
        // Names, not values: a statement cannot bind them. Both come from the program's own schema
        // file and are quoted as names.
        if (!max.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(quotedName(column), quotedName(table))) || !max.next())
            return 0;
        return max.value(0).toLongLong();
    };
    for (const QString& table : loaded_ + emptied_) {
        const QString staging = Schema::stagingName(table);
        if (!nextKey.contains(staging))
            continue;  // no key of its own
        qint64 ahead = nextKey.value(table);
        if (nextKey.contains(table))
            ahead = std::max(ahead, highest(table, QStringLiteral("id")) + 1);
        for (const KeyReference& reference : keyReferences()) {
            // A reference of a table the database lacks reads as no key.
            if (reference.keyOf == table)
                ahead = std::max(ahead, highest(reference.table, reference.column) + 1);
        }
        if (ahead > nextKey.value(staging)) {
            const QString why = exec(QStringLiteral("ALTER TABLE %1 AUTO_INCREMENT = %2").arg(quotedName(staging)).arg(ahead));
            if (!why.isEmpty())
                return QStringLiteral("no se pudo fijar la próxima clave de %1 (%2)").arg(table, why);
        }
    }
    return {};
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
    for (const QString& table : loaded_ + emptied_) {
        if (existing.contains(table)) {
            renames.append(quotedName(table) + QStringLiteral(" TO ") + quotedName(Schema::replacedName(table)));
            replaced.append(Schema::replacedName(table));
        }
        renames.append(quotedName(Schema::stagingName(table)) + QStringLiteral(" TO ") + quotedName(table));
    }
    if (const QString why = exec(QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", "))); !why.isEmpty())
        return QStringLiteral("no se pudieron poner las tablas cargadas en lugar de las actuales (%1)").arg(why);
    for (const QString& table : std::as_const(replaced))
        exec(QStringLiteral("DROP TABLE IF EXISTS ") + quotedName(table));
    return {};
}
