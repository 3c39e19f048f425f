// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/class1.h"

#include "db/clientlibrary.h"
#include "db/dberror.h"
#include "db/dbexplanations.h"
#include "db/handshakerules.h"
#include "db/serverwait.h"
#include "core/settings.h"
#include "db/tilllocks.h"

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

namespace {

constexpr int tlsRefused = 2026;
// The client could not be held to the handshake rules.
constexpr int rulesMissing = -2;

// Zero dates stay storable ('0000-00-00' marks an unpaid line) whatever the server's default.
const QString sessionSqlMode = QStringLiteral(
    "SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");

const QString systemAuthorities = QStringLiteral("/etc/ssl/certs");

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
    release();
    const ConnectionSettings settings = Settings::connection();
    // A network may drop silently: calls to a server reached over one are handed over.
    ServerWait::setNetworked(!settings.host.isEmpty());
    connectionName_ = QStringLiteral("tarquel-%1").arg(++generation_);
    QSqlDatabase db = prepare(connectionName_, settings);
    open(db);
    const QString till = Settings::tillName();
    ServerWait::run([&] {
        // While the program is open its till is known to the server, so that a restore waits for it.
        TillLocks::hold(db, settings.name, till);
        const SessionId earlier = std::exchange(session_, SessionId::mark(db));
        earlier.endFrom(db);
    });
}

QSqlDatabase Class1::prepare(const QString& connectionName, const ConnectionSettings& settings)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    if (!db.isValid())
        throw DbError::propio(-1, QStringLiteral("No está instalado el controlador QMYSQL de Qt (libqt6sql6-mysql)."));
    // Before the first list is read: whether it may go through the C client on this driver.
    ClientLibrary::check(db.driver());
    db.setDatabaseName(settings.name);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    // A network that drops silently must not hold the till: a statement waiting longer than the
    // read or write timeout for the network ends as a lost connection.
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%3")
                          .arg(settings.connectTimeout)
                          .arg(settings.readTimeout)
                          .arg(settings.writeTimeout);
    if (settings.tls) {
        // Giving an authority makes the client check the server's certificate against it; with
        // none, the system's authorities are the ones.
        if (settings.caFile.isEmpty())
            options += QStringLiteral(";SSL_CAPATH=") + systemAuthorities;
        else
            options += QStringLiteral(";SSL_CA=") + settings.caFile;
        if (!settings.certFile.isEmpty())
            options += QStringLiteral(";SSL_CERT=") + settings.certFile;
        if (!settings.keyFile.isEmpty())
            options += QStringLiteral(";SSL_KEY=") + settings.keyFile;
    }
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
    // TLS asked for, or a server across a network: the client holds to the handshake rules from
    // the first byte, before the login. Without them in place nothing is sent.
    const bool tls = db.connectOptions().contains(QStringLiteral("SSL_"));
    const bool network = !db.hostName().isEmpty();
    if ((tls || network) && !HandshakeRules::inPlace())
        throw DbError::propio(rulesMissing,
                              QStringLiteral("Este programa no puede exigir al cliente de MariaDB que cifre la conexión "
                                             "antes de enviar la contraseña; no se conectó. Avise al técnico."));
    bool ruled = true;
    const auto connect = [&] {
        return ServerWait::result([&] {
            const HandshakeRules rules(tls, network);
            const bool opened = db.open();
            ruled = rules.applied() || !(tls || network);
            return opened;
        });
    };
    const auto failure = [&] {
        if (!ruled)
            return DbError::propio(rulesMissing,
                                   QStringLiteral("El cliente de MariaDB no aceptó las reglas de la conexión (cifrado "
                                                  "exigido, nombre del servidor comprobado); no se conectó. Avise al "
                                                  "técnico."));
        return DbError::from(db.lastError());
    };
    if (!connect()) {
        const DbError error = failure();
        if (!reviver() || !error.serverUnreachable())
            throw error;
        QString why;
        if (!reviver()(why))
            throw DbError::propio(error.number(),
                                  QStringLiteral("La base de datos del programa se detuvo y no se pudo iniciar de nuevo. ") + why);
        if (!connect())
            throw failure();
    }
    if (!ruled) {
        db.close();
        throw failure();
    }
    ServerWait::run([&db] { setUp(db); });
}

void Class1::setUp(QSqlDatabase& db)
{
    QSqlQuery setup(db);
    if (!setup.exec(QStringLiteral("SET NAMES utf8mb4")) || !setup.exec(sessionSqlMode)
        || !setup.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=%1").arg(DbExplanations::lockWaitSeconds)))
        throw DbError::from(setup.lastError());
    if (db.connectOptions().contains(QStringLiteral("SSL_"))) {
        // The client already refused a server without TLS before the login; this says so again
        // from the server's side, should the client library ever change.
        if (!setup.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")))
            throw DbError::from(setup.lastError());
        if (!setup.next() || setup.value(1).toString().isEmpty()) {
            db.close();
            throw DbError::propio(tlsRefused,
                                  QStringLiteral("El servidor de la base de datos no aceptó una conexión cifrada (TLS) "
                                                 "y esta caja la exige (database/tls). Avise al técnico: el servidor "
                                                 "necesita ssl_cert, ssl_key y ssl_ca."));
        }
    }
}

QSqlDatabase Class1::db() const
{
    if (connectionName_.isEmpty())
        return {};
    return QSqlDatabase::database(connectionName_, false);
}

void Class1::Cerrar()
{
    if (QSqlDatabase open = db(); open.isValid())
        open.close();
}

void Class1::release()
{
    if (connectionName_.isEmpty())
        return;
    // Closed, and every handle on it let go, before Qt SQL may forget it.
    Cerrar();
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}
