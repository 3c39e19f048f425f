#include "data/sql.h"

#include "data/class1.h"
#include "data/dberror.h"
#include "data/module1.h"

#include <QSqlError>

namespace {

constexpr int serverGoneAway = 2006;
constexpr int lostConnection = 2013;

bool transactionOpen = false;

bool connectionLost(const DbError& error)
{
    return error.number() == serverGoneAway || error.number() == lostConnection;
}

QSqlDatabase openConnection()
{
    QSqlDatabase db = Module1::conexion().db();
    if (!db.isValid() || !db.isOpen()) {
        Module1::conexion().Conectar();
        db = Module1::conexion().db();
    }
    return db;
}

QSqlQuery runOnce(const QString& texto, const QVariantList& valores)
{
    QSqlQuery query(openConnection());
    query.setForwardOnly(true);
    if (!query.prepare(texto))
        throw DbError::from(query.lastError());
    for (const QVariant& value : valores)
        query.addBindValue(Sql::bindable(value));
    if (!query.exec())
        throw DbError::from(query.lastError());
    return query;
}

// A connection the server dropped is opened again. Outside a transaction the statement is
// sent once more when it cannot have taken effect: a query always, a change only when the
// server was already gone before it was sent.
QSqlQuery run(const QString& texto, const QVariantList& valores, bool isQuery)
{
    try {
        return runOnce(texto, valores);
    } catch (const DbError& error) {
        if (!connectionLost(error))
            throw;
        if (transactionOpen || (!isQuery && error.number() != serverGoneAway)) {
            Module1::conexion().Cerrar();
            throw;
        }
        Module1::conexion().Conectar();
        return runOnce(texto, valores);
    }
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

QSqlQuery consulta(const QString& texto, const QVariantList& valores)
{
    return run(texto, valores, true);
}

void cambio(const QString& texto, const QVariantList& valores)
{
    run(texto, valores, false);
}

} // namespace Sql

Transaccion::Transaccion()
{
    QSqlDatabase db = openConnection();
    if (!db.transaction()) {
        // The connection may have been dropped while idle: open it once more and retry.
        Module1::conexion().Conectar();
        db = Module1::conexion().db();
        if (!db.transaction())
            throw DbError::from(db.lastError());
    }
    transactionOpen = true;
}

Transaccion::~Transaccion()
{
    if (abierta_) {
        Module1::conexion().db().rollback();
        transactionOpen = false;
    }
}

void Transaccion::confirmar()
{
    QSqlDatabase db = Module1::conexion().db();
    if (!db.commit()) {
        const DbError error = DbError::from(db.lastError());
        db.rollback();
        abierta_ = false;
        transactionOpen = false;
        throw error;
    }
    abierta_ = false;
    transactionOpen = false;
}

bool Transaccion::enCurso()
{
    return transactionOpen;
}
