// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

// Runs statements on the shared connection. The statement text holds a ? for every value
// and the values are bound, never written into the text. Failures throw DbError.
namespace Sql {

// A forward-only query, positioned before its first row. The driver builds the column list
// afresh on every read of a column by name: a loop over many rows finds its columns once
// (QSqlRecord::indexOf) and reads them by position.
QSqlQuery consulta(const QString& texto, const QVariantList& valores = {});

// A query read to its end by `read`, which is given the open shared connection (a list read
// through the C client, for one). A connection the server dropped is opened again and the
// whole read done once more, as for consulta; so `read` starts its rows afresh each time.
// While `read` runs, the connection is held (Sql::Ocupada) for it alone.
void leer(const QString& texto, const std::function<void(const QSqlDatabase& db)>& read);

// Holds the shared connection for a read whose rows are still on their way (a list read, a list
// sent ahead of the screen that shows it): another statement would find the connection out of
// step with the server. While one is alive, every statement, list read and transaction is
// refused with std::logic_error. One at a time.
class Ocupada {
public:
    Ocupada();
    ~Ocupada();
    Ocupada(const Ocupada&) = delete;
    Ocupada& operator=(const Ocupada&) = delete;
};

// An INSERT, UPDATE or DELETE. Returns the number of rows it changed, for the callers that
// must know (most do not look).
int cambio(const QString& texto, const QVariantList& valores = {});

// An INSERT of one row into a table with an AUTO_INCREMENT key. Returns the new row's key.
qint64 alta(const QString& texto, const QVariantList& valores = {});

// Prepares a statement on the given connection, binds the values and runs it forward-only.
QSqlQuery ejecutar(QSqlDatabase db, const QString& texto, const QVariantList& valores = {});

// A value as it is bound: a null text goes to the server as an empty text, not as NULL.
QVariant bindable(const QVariant& value);

// A place where tests step in to force an order between connections or to lose the answer to a
// statement. The hook may throw DbError as the driver would; unset, nothing happens.
namespace FaultPoint {
enum class Stage {
    AfterStatement,  // a query or change ran; the statement text is given
    BeforeCommit,    // every change of the transaction ran, COMMIT not yet sent
    AfterCommit,     // the server committed; its answer not yet seen
};
using Hook = std::function<void(Stage stage, const QString& statement)>;
void set(Hook hook);
} // namespace FaultPoint

} // namespace Sql

// Several changes that stand or fall together. Without confirmar() the destructor rolls back.
// One at a time: opening one while another is open throws std::logic_error.
class Transaccion {
public:
    Transaccion();
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    void confirmar();

    static bool enCurso();

    // Runs the changes in one transaction and commits them; called outside any transaction. A
    // transaction the server undid to break a deadlock with another till runs again, from the
    // start, a few times at most. Other failures throw DbError and store nothing.
    static void ejecutar(const std::function<void()>& cambios);

private:
    bool abierta_ = true;
};
