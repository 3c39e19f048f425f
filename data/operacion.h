// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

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
    // the way is opened again and the key looked up: found, the operation stands; not found (or
    // not reachable), the error is thrown as it came. A transaction the server undid to break a
    // deadlock runs again, a few times at most. Other failures throw DbError and store nothing.
    static Resultado ejecutar(const QString& clave, const std::function<QString()>& cambios);

    // What is stored with the key, waiting for a transaction that may still be writing it.
    static std::optional<QString> buscar(const QString& clave);

    static QString insertStatement();
    static QString lookupStatement();

private:
    static Resultado ejecutarUnaVez(const QString& clave, const std::function<QString()>& cambios);
};
