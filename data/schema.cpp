/*
 * Turns the schema file bundled as a Qt resource into single statements for a chosen database name
 * and runs them in order on a server connection. statements drops comment lines, splits the rest
 * on semicolons and renames the database after DATABASE IF NOT EXISTS and USE. load runs each
 * statement and stops at the first failure by throwing DbError.
 */
#include "data/schema.h"

#include "data/dberror.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtCore/qresource.h>

// The schema file is compiled into a static library: its registration is pulled in before the
// first read. Outside any namespace, as the registration function is global.
static void registerSchemaFile()
{
    Q_INIT_RESOURCE(data);
}

QStringList Schema::statements(const QString& databaseName)
{
    // A function-local static, so registration runs once, on the first call.
    static const bool registered = (registerSchemaFile(), true);
    (void)registered;
    QFile file(QStringLiteral(":/data/schema.sql"));
    // An unreadable resource gives no statements, and load then runs nothing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Whole lines starting with -- are dropped before splitting, so a semicolon inside them
        // cannot cut a statement.
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    }
    const QRegularExpression databaseWord(QStringLiteral("\\b(DATABASE IF NOT EXISTS|USE) tarquel\\b"));
    QStringList result;
    for (QString statement : text.split(QLatin1Char(';'))) {
        statement = statement.trimmed();
        if (statement.isEmpty())
            continue;
        // \1 keeps the matched keyword: for the name shop, USE tarquel becomes USE `shop`.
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
