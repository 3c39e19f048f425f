// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/operacion.h"

#include "db/dberror.h"
#include "db/sql.h"

#include <QUuid>

QString Operacion::nuevaClave()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

namespace {

constexpr int duplicateKey = 1062;
constexpr int deadlockFound = 1213;
// A till chosen again and again to break deadlocks gives up after this many tries.
constexpr int triesAfterDeadlock = 4;

// The key's row went in, or was there already from a try still unknown to this till.
struct KeyTaken {};

} // namespace

Operacion::Resultado Operacion::ejecutar(const QString& clave, const std::function<QString()>& cambios)
{
    for (int intento = 1;; ++intento) {
        try {
            return ejecutarUnaVez(clave, cambios);
        } catch (const DbError& error) {
            // The server undid the whole transaction to free another till waiting for this one:
            // nothing of it is stored, and it runs again now that the other can go on.
            if (error.number() != deadlockFound || intento == triesAfterDeadlock)
                throw;
        }
    }
}

Operacion::Resultado Operacion::ejecutarUnaVez(const QString& clave, const std::function<QString()>& cambios)
{
    // Looked up before the transaction: a read inside it would fix the view of the data before
    // the changes take their locks, and locking the key's place in the table would make two
    // tills storing different keys wait for each other.
    if (std::optional<QString> guardado = buscar(clave))
        return {Desenlace::YaGuardada, *guardado};
    try {
        Transaccion transaccion;
        const QString dato = cambios();
        try {
            Sql::cambio(insertStatement(), {clave, dato});
        } catch (const DbError& error) {
            if (error.number() != duplicateKey)
                throw;
            throw KeyTaken{};
        }
        transaccion.confirmar();
        return {Desenlace::Hecha, dato};
    } catch (const KeyTaken&) {
        // An earlier try under this key was stored while this one ran: this one is undone.
        if (std::optional<QString> guardado = buscar(clave))
            return {Desenlace::YaGuardada, *guardado};
        throw DbError(duplicateKey, QStringLiteral("Duplicate entry for key 'PRIMARY'"));
    } catch (const DbError& error) {
        if (!error.connectionLost())
            throw;
        std::optional<QString> guardado;
        try {
            guardado = buscar(clave);
        } catch (const DbError&) {
            throw ResultadoIncierto(error);
        }
        if (!guardado)
            throw;
        return {Desenlace::YaGuardada, *guardado};
    }
}

std::optional<QString> Operacion::buscar(const QString& clave)
{
    // A locking read, on its own outside any transaction: a transaction of an earlier try that
    // the server is still finishing holds the key's row, and the answer waits for its end.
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
