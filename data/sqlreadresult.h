#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

// The result behind a query handed out by Sql::consulta: it passes everything to the driver's
// own result and keeps the list of columns, which the driver would otherwise build afresh on
// every read of a column by name. Reading a list of 100,000 rows by column names costs no more
// than reading it by position.
class SqlReadResult : public QSqlResult {
public:
    // Takes over an executed query.
    explicit SqlReadResult(QSqlQuery executed);
    ~SqlReadResult() override;

    QVariant handle() const override;

protected:
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool reset(const QString& sqlquery) override;
    bool fetch(int i) override;
    bool fetchNext() override;
    bool fetchPrevious() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;

    bool prepare(const QString& query) override;
    bool savePrepare(const QString& sqlquery) override;
    void bindValue(int pos, const QVariant& val, QSql::ParamType type) override;
    void bindValue(const QString& placeholder, const QVariant& val, QSql::ParamType type) override;
    bool exec() override;
    void setForwardOnly(bool forward) override;
    void detachFromResultSet() override;
    void setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy policy) override;
    bool nextResult() override;

private:
    // Takes the wrapped query's state after it ran a statement; returns ok.
    bool adopt(bool ok);
    // Takes the wrapped query's position after a move; returns ok.
    bool moved(bool ok);

    QSqlQuery query_;
    QSqlRecord columns_;
};
