/*
 * Wraps an already executed QSqlQuery in a QSqlResult, so that code built on QSqlResult can read
 * it. Each call is passed on to the held query, and afterwards adopt or moved copy the query's
 * select flag, activity, position and last error into the base class's state, which QSqlResult's
 * own accessors read. The column description is taken once per execution and kept, so record()
 * stays the same while rows are read.
 */
#include "data/sqlreadresult.h"

#include <QSqlError>

// The query is moved in; the base is built on the same driver.
SqlReadResult::SqlReadResult(QSqlQuery executed)
    : QSqlResult(executed.driver()), query_(std::move(executed))
{
    QSqlResult::setForwardOnly(query_.isForwardOnly());
    QSqlResult::setNumericalPrecisionPolicy(query_.numericalPrecisionPolicy());
    setQuery(query_.lastQuery());
    // The query has already run, so its state is copied without running it again.
    adopt(query_.isActive());
}

SqlReadResult::~SqlReadResult() = default;

// ok passes through untouched, so callers return the wrapped call's own success; the state is
// copied whether it succeeded or not.
bool SqlReadResult::adopt(bool ok)
{
    // Read before the first row, the record holds the column descriptions and no values.
    columns_ = query_.isSelect() ? query_.record() : QSqlRecord();
    setSelect(query_.isSelect());
    setActive(query_.isActive());
    setAt(query_.at());
    setLastError(query_.lastError());
    return ok;
}

bool SqlReadResult::moved(bool ok)
{
    // Moving between rows changes only the position; columns and error stay as adopt left them.
    setAt(query_.at());
    return ok;
}

QVariant SqlReadResult::handle() const
{
    return query_.result() ? query_.result()->handle() : QVariant();
}

QVariant SqlReadResult::data(int i)
{
    return query_.value(i);
}

bool SqlReadResult::isNull(int i)
{
    return query_.isNull(i);
}

bool SqlReadResult::reset(const QString& sqlquery)
{
    return adopt(query_.exec(sqlquery));
}

bool SqlReadResult::fetch(int i)
{
    return moved(query_.seek(i));
}

bool SqlReadResult::fetchNext()
{
    return moved(query_.next());
}

bool SqlReadResult::fetchPrevious()
{
    return moved(query_.previous());
}

bool SqlReadResult::fetchFirst()
{
    return moved(query_.first());
}

bool SqlReadResult::fetchLast()
{
    return moved(query_.last());
}

int SqlReadResult::size()
{
    return query_.size();
}

int SqlReadResult::numRowsAffected()
{
    return query_.numRowsAffected();
}

QSqlRecord SqlReadResult::record() const
{
    // The copy adopt kept, not query_.record(), which after a fetch also carries the current row's
    // values.
    return columns_;
}

QVariant SqlReadResult::lastInsertId() const
{
    return query_.lastInsertId();
}

bool SqlReadResult::prepare(const QString& query)
{
    return adopt(query_.prepare(query));
}

bool SqlReadResult::savePrepare(const QString& sqlquery)
{
    // setQuery stores the text on the base before prepare, and adopt then follows the query's
    // outcome.
    setQuery(sqlquery);
    return prepare(sqlquery);
}

void SqlReadResult::bindValue(int pos, const QVariant& val, QSql::ParamType type)
{
    query_.bindValue(pos, val, type);
}

void SqlReadResult::bindValue(const QString& placeholder, const QVariant& val, QSql::ParamType type)
{
    query_.bindValue(placeholder, val, type);
}

bool SqlReadResult::exec()
{
    return adopt(query_.exec());
}

void SqlReadResult::setForwardOnly(bool forward)
{
    query_.setForwardOnly(forward);
    // Both sides are set, so the base's own isForwardOnly agrees with the query.
    QSqlResult::setForwardOnly(forward);
}

void SqlReadResult::detachFromResultSet()
{
    query_.finish();
}

void SqlReadResult::setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy policy)
{
    query_.setNumericalPrecisionPolicy(policy);
    QSqlResult::setNumericalPrecisionPolicy(policy);
}

bool SqlReadResult::nextResult()
{
    return adopt(query_.nextResult());
}
