// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/earlyread.h"

#include "db/class1.h"
#include "db/clientlibrary.h"
#include "db/clientquery.h"
#include "db/dberror.h"
#include "db/module1.h"
#include "db/serverwait.h"
#include "db/sql.h"

#include <stdexcept>

EarlyRead::EarlyRead(const QString& statement, const QVariantList& values)
{
    if (Transaccion::enCurso())
        throw std::logic_error("a list read inside a transaction would see its changes not yet committed");
    const QSqlDatabase db = Module1::conexion().db();
    // A connection still to be opened (or opened again) is left to the usual read, and so is
    // a driver whose rows all come at once: there is nothing to gain by sending ahead.
    if (!db.isValid() || !db.isOpen() || !ClientLibrary::shared())
        return;
    held_.emplace();
    try {
        query_ = ServerWait::result([&] { return std::make_unique<ClientQuery>(db, statement, values); });
    } catch (const DbError&) {
        letGo();
    }
}

EarlyRead::~EarlyRead()
{
    letGo();
}

// Rows left unread are read to their end and dropped as the statement is closed, which
// leaves the connection ready for the next one.
void EarlyRead::letGo()
{
    if (query_)
        ServerWait::run([this] { query_.reset(); });
    held_.reset();
}

bool EarlyRead::take(const std::function<void(ClientQuery& query)>& read)
{
    if (!query_)
        return false;
    bool done = false;
    try {
        ServerWait::run([&] { read(*query_); }, ServerWait::Place::CallersProcessor);
        done = true;
    } catch (const DbError&) {
        done = false;
    }
    letGo();
    return done;
}
