// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/earlyread.h"

#include "data/class1.h"
#include "data/clientquery.h"
#include "data/dberror.h"
#include "data/module1.h"

EarlyRead::EarlyRead(const QString& statement, const QVariantList& values)
{
    const QSqlDatabase db = Module1::conexion().db();
    // A connection still to be opened (or opened again) is left to the usual read.
    if (!db.isValid() || !db.isOpen())
        return;
    try {
        query_ = std::make_unique<ClientQuery>(db, statement, values);
    } catch (const DbError&) {
        query_.reset();
    }
}

// Rows left unread are read to their end and dropped as the statement is closed, which
// leaves the connection ready for the next one.
EarlyRead::~EarlyRead() = default;

bool EarlyRead::take(const std::function<void(ClientQuery& query)>& read)
{
    if (!query_)
        return false;
    bool done = false;
    try {
        read(*query_);
        done = true;
    } catch (const DbError&) {
        done = false;
    }
    query_.reset();
    return done;
}
