#include "data/earlyread.h"

#include "data/class1.h"
#include "data/clientquery.h"
#include "data/dberror.h"
#include "data/module1.h"

EarlyRead::EarlyRead(const QString& statement, const QVariantList& values, const QList<QueryRows::Column>& columns)
    : columns_(columns)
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

std::optional<TabRows> EarlyRead::take()
{
    if (!query_)
        return std::nullopt;
    std::optional<TabRows> rows;
    try {
        rows = QueryRows::fill(*query_, columns_);
    } catch (const DbError&) {
        rows.reset();
    }
    query_.reset();
    return rows;
}
