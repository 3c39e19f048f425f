// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// Many rows into one table in few statements: "INSERT INTO t VALUES (...),(...),...", a few
// hundred rows a statement, every value bound. A school's list of 2,000 people goes in with a
// handful of round trips instead of 2,000. Meant to run inside a Transaccion; failures throw
// DbError.
namespace BatchInsert {

// rowPattern is one row's parenthesised values, "(NULL,?,?,0.00,0.00,?)", with a ? for each value
// of a row in rows.
void run(const QString& table, const QString& rowPattern, const QList<QVariantList>& rows, int rowsPerStatement = 500);

} // namespace BatchInsert
