// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/class1.h"

#include "data/dberror.h"
#include "data/settings.h"

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

namespace {

// Zero dates stay storable ('0000-00-00' marks an unpaid line) whatever the server's default.
const QString sessionSqlMode = QStringLiteral(
    "SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");

// A function-local static gives one reviver shared by every Class1. It stays empty until
// setReviver is called, and while it is empty any failed open throws at once.
Class1::Reviver& reviver()
{
    static Class1::Reviver stored;
    return stored;
}

} // namespace

void Class1::setReviver(Reviver reviver)
{
    ::reviver() = std::move(reviver);
}

Class1::~Class1()
{
    release();
}

void Class1::Conectar()
{
    // The previous connection is released first. Each new connection gets a fresh name (tarquel-1,
    // then tarquel-2), so it never collides with a name Qt still holds.
    release();
    const ConnectionSettings settings = Settings::connection();
    connectionName_ = QStringLiteral("tarquel-%1").arg(++generation_);
    QSqlDatabase db = prepare(connectionName_, settings);
    open(db);
}

QSqlDatabase Class1::prepare(const QString& connectionName, const ConnectionSettings& settings)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    if (!db.isValid())
        throw DbError(-1, QStringLiteral("No está instalado el controlador QMYSQL de Qt (libqt6sql6-mysql)."));
    db.setDatabaseName(settings.name);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10");
    // A host means TCP on the given port. Without a host the Unix socket is used, and the private
    // server's own path is taken when the settings say so.
    if (!settings.host.isEmpty()) {
        db.setHostName(settings.host);
        db.setPort(settings.port);
    } else {
        const QString socket = settings.usesPrivateServer() ? Settings::privateSocketPath() : settings.socket;
        options += QStringLiteral(";UNIX_SOCKET=") + socket;
    }
    db.setConnectOptions(options);
    // Decimals arrive as their exact text, not as binary doubles.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return db;
}

void Class1::open(QSqlDatabase& db)
{
    if (!db.open()) {
        const DbError error = DbError::from(db.lastError());
        // Only an unreachable server is retried, and only once. When the reviver cannot bring the
        // server back, it fills why with its reason.
        if (!reviver() || !error.serverUnreachable())
            throw error;
        QString why;
        if (!reviver()(why))
            throw DbError(error.number(),
                          QStringLiteral("La base de datos del programa se detuvo y no se pudo iniciar de nuevo. ") + why);
        if (!db.open())
            throw DbError::from(db.lastError());
    }
    QSqlQuery setup(db);
    // These run after every successful open, the revived one included, because session settings do
    // not carry over to a new connection. If either fails, it throws.
    if (!setup.exec(QStringLiteral("SET NAMES utf8mb4")) || !setup.exec(sessionSqlMode))
        throw DbError::from(setup.lastError());
}

QSqlDatabase Class1::db() const
{
    if (connectionName_.isEmpty())
        return {};
    return QSqlDatabase::database(connectionName_, false);
}

void Class1::Cerrar()
{
    if (!connectionName_.isEmpty())
        QSqlDatabase::database(connectionName_, false).close();
}

void Class1::release()
{
    if (connectionName_.isEmpty())
        return;
    {
        QSqlDatabase old = QSqlDatabase::database(connectionName_, false);
        old.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    // Clearing the name makes a second release do nothing and makes db() return an invalid handle.
    connectionName_.clear();
}
