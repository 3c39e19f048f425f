#pragma once

#include <QString>

class QSqlError;

#include <stdexcept>

// A statement or a connection the database refused: the server's error number and text.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& text);

    // The server's number and text of a failed Qt SQL operation.
    static DbError from(const QSqlError& error);

    int number() const { return number_; }
    const QString& text() const { return text_; }

private:
    int number_;
    QString text_;
};
