// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/earlyread.h"
#include "db/queryrows.h"
#include "store/searchfields.h"
#include "core/tabrows.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A list the operator narrows by a search field and a typed prefix: the table it reads, the
// columns each row shows, the fields it can be searched by and the order of its rows.
struct ListDescription {
    QString table;
    QList<QueryRows::Column> columns;
    SearchFields searchFields;
    // The column the rows are sorted by; empty: the searched column.
    QString order;
    // What each row reads; empty: every column of the table.
    QString selected = {};
    // Side tables joined to each row by its key, after the table's name.
    QString joined = {};

    // The statement for a search column, bound to the LIKE pattern of the prefix.
    QString statement(const QString& column) const;

    // The rows whose field begins with prefix (or holds it anywhere, for such a field), each as
    // one grid row of the columns. None, and no statement run, when the field names no search
    // column. Throws DbError.
    std::optional<TabRows> rows(const QString& field, const QString& prefix) const;

    // The same rows' statement sent ahead (see EarlyRead); none when the field names no
    // search column.
    std::unique_ptr<EarlyRead> startRows(const QString& field, const QString& prefix) const;
};
