// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tabrows.h"

#include <QList>
#include <QString>
#include <QVariantList>

class ClientQuery;

// Reads what a query gives into rows for a grid: the named columns, in the order given, one
// row for each row of the query.
class QueryRows {
public:
    struct Column {
        QString name;
        bool asNumber = false;  // written as plain decimal text (NumberText::fromValue)
    };

    // The statement run on the shared connection with the values bound, read through the C
    // client where it may be (ClientQuery): the cells hold what the driver gives, NULL empty.
    // Throws DbError.
    static TabRows read(const QString& statement, const QVariantList& values, const QList<Column>& columns);

    // The rest of a query already run, read the same way. Throws DbError.
    static TabRows fill(ClientQuery& query, const QList<Column>& columns);
};
