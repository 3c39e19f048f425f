// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/schema.h"

#include "db/dberror.h"
#include "db/linepricefill.h"
#include "db/sql.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtCore/qresource.h>

// The schema file is compiled into a static library: its registration is pulled in before the
// first read. Outside any namespace, as the registration function is global.
static void registerSchemaFile()
{
    Q_INIT_RESOURCE(db);
}

QStringList Schema::statements(const QString& databaseName)
{
    static const bool registered = (registerSchemaFile(), true);
    (void)registered;
    QFile file(QStringLiteral(":/db/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    }
    const QRegularExpression databaseWord(QStringLiteral("\\b(DATABASE IF NOT EXISTS|USE) tarquel\\b"));
    QStringList result;
    for (QString statement : text.split(QLatin1Char(';'))) {
        statement = statement.trimmed();
        if (statement.isEmpty())
            continue;
        statement.replace(databaseWord, QStringLiteral("\\1 `") + databaseName + QStringLiteral("`"));
        result << statement;
    }
    return result;
}

void Schema::load(QSqlDatabase server, const QString& databaseName)
{
    QSqlQuery query(server);
    for (const QString& statement : statements(databaseName)) {
        if (!query.exec(statement))
            throw DbError::from(query.lastError());
    }
}

namespace {

const QRegularExpression& createTable()
{
    static const QRegularExpression tableName(QStringLiteral("^CREATE TABLE IF NOT EXISTS (\\w+)"));
    return tableName;
}

// The three tables every version had; the program makes the others where they are missing.
const QStringList firstTables = {QStringLiteral("clientes"), QStringLiteral("articulos"),
                                 QStringLiteral("clientesxarticulos")};

// The tables the program keeps of its own beside the three, each with the statement that makes it.
QList<std::pair<QString, QString>> ownTables()
{
    QList<std::pair<QString, QString>> tables;
    for (const QString& statement : Schema::statements()) {
        const QString name = createTable().match(statement).captured(1);
        if (!name.isEmpty() && !firstTables.contains(name))
            tables.append({name, statement});
    }
    return tables;
}

// Every index the schema file gives the three tables, as (table, name, columns).
struct IndexDefinition {
    QString table;
    QString name;
    QString columns;
};

QList<IndexDefinition> schemaIndexes()
{
    static const QRegularExpression key(QStringLiteral("\\n\\s*KEY (\\w+) \\(([^)]*)\\)"));
    QList<IndexDefinition> indexes;
    for (const QString& statement : Schema::statements()) {
        const QRegularExpressionMatch table = createTable().match(statement);
        if (!table.hasMatch())
            continue;
        for (const QRegularExpressionMatch& found : key.globalMatch(statement))
            indexes.append({table.captured(1), found.captured(1), found.captured(2)});
    }
    return indexes;
}

// A database made before an index was added to the schema file gets it now. An index only makes
// lists quicker: where it cannot be made (no right to, an older column type), things go on
// without it.
void addMissingIndexes(QSqlDatabase db)
{
    QSqlQuery present = Sql::ejecutar(db, QStringLiteral("SELECT DISTINCT TABLE_NAME,INDEX_NAME FROM information_schema.STATISTICS "
                                                         "WHERE TABLE_SCHEMA=DATABASE()"));
    QSet<QString> names;
    while (present.next())
        names.insert(present.value(0).toString() + QLatin1Char('.') + present.value(1).toString());
    for (const IndexDefinition& index : schemaIndexes()) {
        if (names.contains(index.table + QLatin1Char('.') + index.name))
            continue;
        try {
            // Names and columns come from the program's own schema file, never from outside.
            Sql::ejecutar(db, QStringLiteral("ALTER TABLE ") + index.table + QStringLiteral(" ADD INDEX ") + index.name
                                  + QStringLiteral(" (") + index.columns + QStringLiteral(")"));
        } catch (const DbError&) {
        }
    }
}

// The server's numbers for a right the user does not hold.
bool noRightTo(const DbError& error)
{
    return error.number() == 1044 || error.number() == 1142 || error.number() == 1143 || error.number() == 1227;
}

constexpr int noRightError = 1142;

} // namespace

QStringList Schema::tables()
{
    QStringList names;
    for (const QString& statement : statements()) {
        const QString name = createTable().match(statement).captured(1);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString Schema::createStatement(const QString& table, const QString& as)
{
    for (QString statement : statements()) {
        const QRegularExpressionMatch found = createTable().match(statement);
        if (found.captured(1) == table)
            return statement.replace(found.capturedStart(), found.capturedLength(),
                                     QStringLiteral("CREATE TABLE `") + as + QLatin1Char('`'));
    }
    return {};
}

QString Schema::stagingName(const QString& table)
{
    return QStringLiteral("restaurando_") + table;
}

QString Schema::replacedName(const QString& table)
{
    return QStringLiteral("anterior_") + table;
}

QString Schema::restoreLock()
{
    // A lock's name holds at most 64 characters.
    return QStringLiteral("LEFT(CONCAT('tarquel-restaurando:',DATABASE()),64)");
}

// The names of the tables the connection's database holds.
static QSet<QString> tablesPresent(QSqlDatabase db)
{
    QSqlQuery found = Sql::ejecutar(db, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                                       "WHERE TABLE_SCHEMA=DATABASE()"));
    QSet<QString> present;
    while (found.next())
        present.insert(found.value(0).toString());
    return present;
}

QStringList Schema::dropRestoreLeftovers(QSqlDatabase db)
{
    QSqlQuery free = Sql::ejecutar(db, QStringLiteral("SELECT IS_FREE_LOCK(") + restoreLock() + QLatin1Char(')'));
    if (!free.next() || free.value(0).toInt() != 1)
        return {};
    const QSet<QString> present = tablesPresent(db);
    QStringList dropped;
    for (const QString& table : tables()) {
        for (const QString& name : {stagingName(table), replacedName(table)}) {
            if (!present.contains(name))
                continue;
            // The name is the program's own, made from its schema file.
            Sql::ejecutar(db, QStringLiteral("DROP TABLE IF EXISTS `") + name + QLatin1Char('`'));
            dropped.append(name);
        }
    }
    return dropped;
}

QString Schema::prepararBase(QSqlDatabase db)
{
    // Looked up first: a till's user may hold no right to create tables, and needs none when
    // they are there.
    const QSet<QString> present = tablesPresent(db);
    QStringList missing;
    for (const auto& [name, statement] : ownTables()) {
        if (present.contains(name))
            continue;
        try {
            Sql::ejecutar(db, statement);
        } catch (const DbError& error) {
            if (!noRightTo(error))
                throw;
            missing.append(name);
        }
    }
    // A till's user on a shared server holds only the rights to work with the rows: the tables
    // a newer version needs are made once by an administrator.
    if (!missing.isEmpty())
        throw DbError::propio(
            noRightError,
            QStringLiteral("A la base de datos le faltan tablas que necesita esta versión del programa: %1. "
                           "El usuario de esta caja no puede crearlas (ni debe poder).\n\n"
                           "Avise al técnico: una sola vez, en cualquier caja, debe ejecutar\n"
                           "    tarquel --preparar-base\n"
                           "con el usuario administrador del servidor (el programa pide su contraseña y no la guarda); "
                           "luego todas las cajas arrancan normalmente.")
                .arg(missing.join(QStringLiteral(", "))));
    try {
        dropRestoreLeftovers(db);
    } catch (const DbError& error) {
        // A till without the right to drop tables leaves them for the next restore.
        if (!noRightTo(error))
            throw;
    }
    addMissingIndexes(db);
    try {
        LinePriceFill::atStart(db, QDate::currentDate());
    } catch (const DbError&) {
        // A user who may not write the prices leaves them to the next till that may: until then
        // a line without one reads its article's price.
    }

    const QStringList sinTransacciones = tablasSinTransacciones(db);
    if (sinTransacciones.isEmpty())
        return {};
    const bool una = sinTransacciones.size() == 1;
    return (una ? QStringLiteral("La tabla ") : QStringLiteral("Las tablas ")) + sinTransacciones.join(QStringLiteral(", "))
           + (una ? QStringLiteral(" no admite") : QStringLiteral(" no admiten"))
           + QStringLiteral(" transacciones (MyISAM). Con varias cajas, o si se corta la conexión, "
                            "un pago o una venta pueden quedar a medias o contarse dos veces.\n\n"
                            "Haga una copia de seguridad (Back-Up) y ")
           + (una ? QStringLiteral("conviértala") : QStringLiteral("conviértalas"))
           + QStringLiteral(" a InnoDB con ALTER TABLE ... ENGINE=InnoDB, como explica el README.");
}

QStringList Schema::tablasSinTransacciones(QSqlDatabase db)
{
    QSqlQuery query = Sql::ejecutar(
        db, QStringLiteral("SELECT t.TABLE_NAME FROM information_schema.TABLES t "
                           "JOIN information_schema.ENGINES e ON e.ENGINE=t.ENGINE "
                           "WHERE t.TABLE_SCHEMA=DATABASE() "
                           "AND t.TABLE_NAME IN ('clientes','articulos','clientesxarticulos') "
                           "AND e.TRANSACTIONS<>'YES' ORDER BY t.TABLE_NAME"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}
