// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testdatabase.h"

#include "db/class1.h"
#include "db/dberror.h"
#include "db/module1.h"
#include "db/schema.h"
#include "db/sql.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

#include <stdexcept>

namespace {

// Turns a Qt SQL failure into an exception carrying the given context and the driver's text.
[[noreturn]] void failed(const QString& what, const QSqlError& error)
{
    throw std::runtime_error(QString(what + QStringLiteral(": ") + error.text()).toStdString());
}

// NULL becomes an empty string. Dates use a fixed year-month-day form, so comparisons in tests do
// not depend on the locale.
QString asText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

} // namespace

TestDatabase::TestDatabase(bool openProgramConnection)
{
    // 16 hex digits of a fresh UUID behind "t_" give each fixture its own database on the shared
    // server.
    name_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    adminConnection_ = QStringLiteral("fixture-") + name_;
    // The XDG variables are set before anything reads settings. The program's settings file then
    // lands inside the fixture's temporary directory.
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());

    // The admin connection names no database. Schema::load creates name_, and USE then selects it
    // for this session.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), adminConnection_);
    db.setUserName(QStringLiteral("root"));
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + serverSocket());
    if (!db.open())
        failed(QStringLiteral("cannot reach the test server"), db.lastError());
    Schema::load(db, name_);
    QSqlQuery(db).exec(QStringLiteral("USE `") + name_ + QStringLiteral("`"));
    // The SQL mode is per session, so it is set here and again on each other connection.
    QSqlQuery(db).exec(QStringLiteral("SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"));

    setSetting(QStringLiteral("database/socket"), serverSocket());
    setSetting(QStringLiteral("database/name"), name_);
    Module1::id_seleccionado().clear();
    if (openProgramConnection)
        Module1::AbrirConexion();
}

// The program's connection and the other connections close first, then the database is dropped.
// The inner block destroys the QSqlDatabase handle before removeDatabase, since Qt expects no
// handle to be alive at that point.
TestDatabase::~TestDatabase()
{
    Module1::CerrarConexion();
    for (const QString& other : std::as_const(otherConnections_)) {
        QSqlDatabase::database(other, false).close();
        QSqlDatabase::removeDatabase(other);
    }
    {
        QSqlDatabase db = admin();
        QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS `") + name_ + QStringLiteral("`"));
        db.close();
    }
    QSqlDatabase::removeDatabase(adminConnection_);
}

// The connection name joins the admin connection's name with the given one, so names from
// different fixtures do not collide. Unlike the admin connection, this one opens the database
// directly.
QSqlDatabase TestDatabase::otherConnection(const QString& name)
{
    const QString connection = adminConnection_ + QStringLiteral("-") + name;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
    db.setUserName(QStringLiteral("root"));
    db.setDatabaseName(name_);
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + serverSocket());
    if (!db.open())
        failed(QStringLiteral("cannot open another connection"), db.lastError());
    QSqlQuery(db).exec(QStringLiteral("SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'"));
    otherConnections_ << connection;
    return db;
}

// The id comes from the program's own connection. The KILL is sent over the admin connection.
void TestDatabase::dropProgramConnection()
{
    QSqlQuery id = Sql::ejecutar(Module1::conexion().db(), QStringLiteral("SELECT CONNECTION_ID()"));
    if (!id.next())
        throw std::runtime_error("the program's connection did not say its id");
    exec(QStringLiteral("KILL CONNECTION ") + QString::number(id.value(0).toLongLong()));
}

QString TestDatabase::serverSocket()
{
    return qEnvironmentVariable("TARQUEL_TEST_SOCKET");
}

// The settings file is written as INI, and sync puts it on disk at once, so a process started
// afterwards reads the new value.
void TestDatabase::setSetting(const QString& key, const QVariant& value)
{
    QSettings settings(configHome() + QStringLiteral("/tarquel/tarquel.conf"), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

QSqlDatabase TestDatabase::admin() const
{
    // Passing false returns the already open connection without reopening it.
    return QSqlDatabase::database(adminConnection_, false);
}

// A DbError is rethrown as a runtime_error whose message starts with the statement that failed.
QSqlQuery TestDatabase::run(const QString& sql, const QVariantList& values)
{
    try {
        return Sql::ejecutar(admin(), sql, values);
    } catch (const DbError& error) {
        throw std::runtime_error(QString(sql + QStringLiteral(": ") + error.text()).toStdString());
    }
}

void TestDatabase::exec(const QString& sql, const QVariantList& values)
{
    run(sql, values);
}

QList<QStringList> TestDatabase::rows(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = run(sql, values);
    QList<QStringList> result;
    while (query.next()) {
        QStringList row;
        // The column count comes from the query's record, so each row has as many strings as the
        // query has columns.
        for (int c = 0; c < query.record().count(); ++c)
            row << asText(query.value(c));
        result << row;
    }
    return result;
}

QString TestDatabase::value(const QString& sql, const QVariantList& values)
{
    const QList<QStringList> all = rows(sql, values);
    // The first column of the first row, or an empty string when the query returns no rows or no
    // columns.
    return all.isEmpty() || all.first().isEmpty() ? QString() : all.first().first();
}

int TestDatabase::addCliente(const QString& nombre, const QString& telefono, const QString& cargo)
{
    // The VALUES list is positional, so it depends on the table's column order. LAST_INSERT_ID is
    // per connection, so inserts made on the program's connection do not affect the id returned
    // here.
    exec(QStringLiteral("INSERT INTO clientes VALUES (NULL,?,?,0.00,0.00,?)"), {nombre, telefono, cargo});
    return value(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}

int TestDatabase::addArticulo(const QString& codigo, const QString& nombre, const QString& precio)
{
    exec(QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?)"), {codigo, nombre, precio});
    return value(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}

int TestDatabase::addLinea(int idCliente, int idArticulo, const QString& fecha, const QString& cantidad,
                           const QString& fechapago)
{
    exec(QStringLiteral("INSERT INTO clientesxarticulos VALUES (NULL,?,?,?,?,?)"),
         {idCliente, idArticulo, fecha, cantidad, fechapago});
    return value(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
}
