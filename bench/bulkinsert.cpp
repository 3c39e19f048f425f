// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bulkinsert.h"

#include "db/dberror.h"

#include <QSqlError>

// Prepares the full-batch statement once, so a bad table or column name throws DbError here rather
// than on the first batch. The reserve fits one batch, e.g. 1,000 rows of two columns is 2,000
// values.
BulkInsert::BulkInsert(QSqlDatabase db, const QString& table, const QStringList& columns, int rowsPerStatement)
    : db_(db), table_(table), columns_(columns), rowsPerStatement_(rowsPerStatement), full_(db)
{
    if (!full_.prepare(statementFor(rowsPerStatement_)))
        throw DbError::from(full_.lastError());
    pending_.reserve(static_cast<qsizetype>(rowsPerStatement_) * columns_.size());
}

BulkInsert::~BulkInsert() = default;

// Builds one placeholder group per row; e.g. columns id,nombre and two rows give "INSERT INTO t
// (id,nombre) VALUES (?,?),(?,?)".
QString BulkInsert::statementFor(int rows) const
{
    const QString placeholders =
        QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") + columns_.join(QLatin1Char(','))
           + QStringLiteral(") VALUES ") + QStringList(rows, placeholders).join(QLatin1Char(','));
}

// Values are kept flat, so each row must hold exactly one value per column. A batch is full when
// the flat count reaches rows per statement times columns.
void BulkInsert::add(const QVariantList& row)
{
    pending_.append(row);
    if (pending_.size() == static_cast<qsizetype>(rowsPerStatement_) * columns_.size())
        write(full_);
}

// The leftover rows get a statement of their own size, prepared here; e.g. 2,500 rows at 1,000 per
// statement leaves 500 for one 500-row INSERT.
void BulkInsert::finish()
{
    if (pending_.isEmpty())
        return;
    QSqlQuery rest(db_);
    if (!rest.prepare(statementFor(static_cast<int>(pending_.size() / columns_.size()))))
        throw DbError::from(rest.lastError());
    write(rest);
}

// Binds by position in the flat order. Pending values are cleared only after a successful exec.
void BulkInsert::write(QSqlQuery& query)
{
    for (qsizetype i = 0; i < pending_.size(); ++i)
        query.bindValue(static_cast<int>(i), pending_.at(i));
    if (!query.exec())
        throw DbError::from(query.lastError());
    pending_.clear();
}
