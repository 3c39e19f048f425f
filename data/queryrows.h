#pragma once

#include "data/tabrows.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

// Reads what a query gives into rows for a grid: the named columns, in the order given, one
// row for each row of the query.
class QueryRows {
public:
    struct Column {
        QString name;
        bool asNumber = false;  // written as plain decimal text (NumberText::fromValue)
    };

    static TabRows read(QSqlQuery& query, const QList<Column>& columns);
};
