// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/dberror.h"

#include <QString>

#include <functional>
#include <optional>

// The connection was lost while the operation was being stored, and the server could not be
// asked afterwards: whether it was stored is unknown until its key is looked up again.
class ResultadoIncierto : public DbError {
public:
    explicit ResultadoIncierto(const DbError& cause) : DbError(cause) {}
};

// A sale or a payment stored at most once. Each carries a key of its own, written in the same
// transaction as its changes into the table `operaciones`, together with a short result (a
// payment's change). When the answer to COMMIT is lost, or the same operation is sent again,
// the key tells whether the server holds it.
class Operacion {
public:
    enum class Desenlace {
        Hecha,       // stored now
        YaGuardada,  // the server already held it: the answer to an earlier try was lost
    };
    struct Resultado {
        Desenlace desenlace = Desenlace::Hecha;
        QString dato;  // what the changes returned, as stored with the key
    };

    // A fresh key, unique across tills.
    static QString nuevaClave();

    // Runs the changes in one transaction with the key; called outside any transaction. A key
    // already stored runs nothing and gives back what was stored with it; a connection lost on
    // the way is opened again and the key looked up: found, the operation stands; not found, the
    // error is thrown as it came; not reachable, ResultadoIncierto is thrown. A transaction the server undid to break a
    // deadlock runs again, a few times at most. Other failures throw DbError and store nothing.
    static Resultado ejecutar(const QString& clave, const std::function<QString()>& cambios);

    // What is stored with the key, waiting for a transaction that may still be writing it.
    static std::optional<QString> buscar(const QString& clave);

    static QString insertStatement();
    static QString lookupStatement();

private:
    static Resultado ejecutarUnaVez(const QString& clave, const std::function<QString()>& cambios);
};
