// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <QVariantList>

#include <memory>

// A list's query read on the program's connection, value by value as text. Where the program
// and Qt's driver share the client library (ClientLibrary), it runs through the MariaDB C client
// on the driver's own session: the driver makes a QVariant of every value and turns every
// DECIMAL into a double on the way (even when the text is what it hands back); here each value
// stays the text the server sends, decoded into a buffer of its column that every row reuses.
// Otherwise it runs through the driver, and each value is written as the server would.
// Values are bound as text, as the driver binds a QString; a null text as an empty one.
// Never inside a transaction, whose changes not yet committed it would see: refused with
// std::logic_error, as a transaction inside a transaction is.
class ClientQuery {
public:
    // Prepares and runs the statement. Throws DbError, with the client's number and text.
    ClientQuery(const QSqlDatabase& db, const QString& statement, const QVariantList& values);
    ~ClientQuery();
    ClientQuery(const ClientQuery&) = delete;
    ClientQuery& operator=(const ClientQuery&) = delete;

    // A column's position by name; -1 when the statement has none of that name.
    int column(const QString& name) const;

    // Moves to the next row; false after the last. Throws DbError.
    bool next();

    // The current row's value in a column as the server writes it (an integer in decimal
    // digits, a decimal as 12.50, a date as 2024-03-01, a date and time with a blank between
    // them); a zero date empty, as the driver gives it; a null view for NULL. Valid until the
    // next call of next().
    QStringView text(int column) const;

    // The same value as the server's UTF-8 bytes; a null view for NULL.
    QByteArrayView bytes(int column) const;

private:
    void runThroughDriver(const QSqlDatabase& db, const QString& statement, const QVariantList& values);
    bool nextThroughDriver();

    struct State;
    std::unique_ptr<State> state_;
};
