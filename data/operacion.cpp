/*
 * Stores an operation at most once by writing its key in the same transaction as its changes.
 * After a lost connection, it looks the key up to learn whether the commit happened.
 */
#include "data/operacion.h"

#include "data/dberror.h"
#include "data/sql.h"

#include <QUuid>

QString Operacion::nuevaClave()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Operacion::Resultado Operacion::ejecutar(const QString& clave, const std::function<QString()>& cambios)
{
    try {
        Transaccion transaccion;
        // A key already stored means an earlier try committed, so the changes are not run again.
        if (std::optional<QString> guardado = buscar(clave))
            return {Desenlace::YaGuardada, *guardado};
        const QString dato = cambios();
        // The key row commits with the changes, so a stored key proves that they stand.
        Sql::cambio(insertStatement(), {clave, dato});
        transaccion.confirmar();
        return {Desenlace::Hecha, dato};
    } catch (const DbError& error) {
        // Only a lost connection can hide whether COMMIT happened; every other error propagates
        // unchanged.
        if (!Sql::connectionLost(error.number()))
            throw;
        std::optional<QString> guardado;
        try {
            guardado = buscar(clave);
        } catch (const DbError&) {
            // If the lookup fails as well, the first error is thrown, not the lookup's.
            throw error;
        }
        if (!guardado)
            throw;
        return {Desenlace::YaGuardada, *guardado};
    }
}

std::optional<QString> Operacion::buscar(const QString& clave)
{
    // A locking read: a transaction of an earlier try that the server is still finishing holds
    // the key's row, and the answer waits for its end.
    QSqlQuery query = Sql::consulta(lookupStatement(), {clave});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

QString Operacion::insertStatement()
{
    return QStringLiteral("INSERT INTO operaciones (clave, hecha, resultado) VALUES (?, NOW(), ?);");
}

QString Operacion::lookupStatement()
{
    return QStringLiteral("SELECT resultado FROM operaciones WHERE clave=? LOCK IN SHARE MODE;");
}
