// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/sql.h"

#include "db/class1.h"
#include "db/dberror.h"
#include "db/module1.h"
#include "db/serverwait.h"

#include <QHash>
#include <QSqlError>

#include <stdexcept>

namespace {

bool transactionOpen = false;

Sql::FaultPoint::Hook& faultHook()
{
    static Sql::FaultPoint::Hook hook;
    return hook;
}

void reach(Sql::FaultPoint::Stage stage, const QString& statement = {})
{
    if (faultHook())
        faultHook()(stage, statement);
}

bool connectionHeld = false;

QSqlDatabase openConnection()
{
    if (connectionHeld)
        throw std::logic_error("a statement while a read still holds the connection");
    QSqlDatabase db = Module1::conexion().db();
    if (!db.isValid() || !db.isOpen()) {
        // A new session would run the rest of the transaction's changes on their own, each
        // committed at once: what the server undid of the transaction is reported instead.
        if (transactionOpen)
            throw DbError(DbError::lostConnection,
                          QStringLiteral("Se perdió la conexión con la base de datos durante la operación."));
        Module1::conexion().Conectar();
        db = Module1::conexion().db();
    }
    return db;
}

QSqlQuery runOnce(const QString& texto, const QVariantList& valores)
{
    return Sql::ejecutar(openConnection(), texto, valores);
}

// Changes prepared during the open transaction, by statement text. The lines of a sale and the
// items of a payment repeat one statement: it is prepared once, then only executed. The
// statements are let go when the transaction ends.
QHash<QString, QSqlQuery>& preparedInTransaction()
{
    static QHash<QString, QSqlQuery> statements;
    return statements;
}

struct Changed {
    int rows = 0;
    qint64 newId = 0;
};

Changed changedBy(const QSqlQuery& query)
{
    return {query.numRowsAffected(), query.lastInsertId().toLongLong()};
}

Changed runChange(const QString& texto, const QVariantList& valores)
{
    if (!transactionOpen)
        return changedBy(runOnce(texto, valores));
    QHash<QString, QSqlQuery>& statements = preparedInTransaction();
    auto found = statements.find(texto);
    if (found == statements.end()) {
        QSqlQuery query(openConnection());
        if (!ServerWait::result([&] { return query.prepare(texto); }))
            throw DbError::from(query.lastError());
        found = statements.insert(texto, query);
    }
    QSqlQuery& query = found.value();
    for (qsizetype i = 0; i < valores.size(); ++i)
        query.bindValue(static_cast<int>(i), Sql::bindable(valores.at(i)));
    if (!ServerWait::result([&] { return query.exec(); })) {
        const DbError error = DbError::from(query.lastError());
        statements.erase(found);
        throw error;
    }
    return changedBy(query);
}

// A connection the server dropped is opened again. Outside a transaction the statement is
// sent once more when it cannot have taken effect: a query always, a change only when the
// server was already gone before it was sent.
template <typename Statement>
auto run(bool isQuery, Statement statement) -> decltype(statement())
{
    try {
        return statement();
    } catch (const DbError& error) {
        if (!error.connectionLost())
            throw;
        if (transactionOpen || (!isQuery && error.number() != DbError::serverGoneAway)) {
            Module1::conexion().Cerrar();
            throw;
        }
        Module1::conexion().Conectar();
        return statement();
    }
}

void endTransaction()
{
    transactionOpen = false;
    preparedInTransaction().clear();
}

} // namespace

namespace Sql {

QVariant bindable(const QVariant& value)
{
    // The driver sends a null QString as NULL; an empty text box means an empty text.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

QSqlQuery ejecutar(QSqlDatabase db, const QString& texto, const QVariantList& valores)
{
    return ServerWait::result([&] {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(texto))
            throw DbError::from(query.lastError());
        for (const QVariant& value : valores)
            query.addBindValue(bindable(value));
        if (!query.exec())
            throw DbError::from(query.lastError());
        return query;
    });
}

QSqlQuery consulta(const QString& texto, const QVariantList& valores)
{
    QSqlQuery query = run(true, [&] { return runOnce(texto, valores); });
    reach(FaultPoint::Stage::AfterStatement, texto);
    return query;
}

void leer(const QString& texto, const std::function<void(const QSqlDatabase& db)>& read)
{
    run(true, [&] {
        const QSqlDatabase db = openConnection();
        const Ocupada held;
        ServerWait::run([&] { read(db); }, ServerWait::Place::CallersProcessor);
    });
    reach(FaultPoint::Stage::AfterStatement, texto);
}

int cambio(const QString& texto, const QVariantList& valores)
{
    const Changed changed = run(false, [&] { return runChange(texto, valores); });
    reach(FaultPoint::Stage::AfterStatement, texto);
    return changed.rows;
}

qint64 alta(const QString& texto, const QVariantList& valores)
{
    const Changed changed = run(false, [&] { return runChange(texto, valores); });
    reach(FaultPoint::Stage::AfterStatement, texto);
    return changed.newId;
}

Ocupada::Ocupada()
{
    if (connectionHeld)
        throw std::logic_error("a read while another still holds the connection");
    connectionHeld = true;
}

Ocupada::~Ocupada()
{
    connectionHeld = false;
}

void FaultPoint::set(Hook hook)
{
    faultHook() = std::move(hook);
}

} // namespace Sql

Transaccion::Transaccion()
{
    // The server would take a second start as the end of the first transaction, committing it
    // half done.
    if (transactionOpen)
        throw std::logic_error("Transaccion inside a Transaccion");
    QSqlDatabase db = openConnection();
    if (!ServerWait::result([&] { return db.transaction(); })) {
        // The connection may have been dropped while idle: open it once more and retry.
        Module1::conexion().Conectar();
        db = Module1::conexion().db();
        if (!ServerWait::result([&] { return db.transaction(); }))
            throw DbError::from(db.lastError());
    }
    transactionOpen = true;
}

Transaccion::~Transaccion()
{
    if (abierta_) {
        QSqlDatabase db = Module1::conexion().db();
        ServerWait::run([&] { db.rollback(); });
        endTransaction();
    }
}

void Transaccion::confirmar()
{
    reach(Sql::FaultPoint::Stage::BeforeCommit);
    QSqlDatabase db = Module1::conexion().db();
    const bool committed = ServerWait::result([&] { return db.commit(); });
    abierta_ = false;
    endTransaction();
    try {
        if (!committed) {
            const DbError error = DbError::from(db.lastError());
            ServerWait::run([&] { db.rollback(); });
            throw error;
        }
        reach(Sql::FaultPoint::Stage::AfterCommit);
    } catch (const DbError& error) {
        // Whether the server committed is unknown: the connection is let go, so that the next
        // statement opens a new one to find out.
        if (error.connectionLost())
            Module1::conexion().Cerrar();
        throw;
    }
}

bool Transaccion::enCurso()
{
    return transactionOpen;
}

void Transaccion::ejecutar(const std::function<void()>& cambios)
{
    constexpr int deadlockFound = 1213;
    constexpr int tries = 4;
    for (int intento = 1;; ++intento) {
        try {
            Transaccion transaccion;
            cambios();
            transaccion.confirmar();
            return;
        } catch (const DbError& error) {
            if (error.number() != deadlockFound || intento == tries)
                throw;
        }
    }
}
