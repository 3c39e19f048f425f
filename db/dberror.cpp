// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/dberror.h"

#include <QSqlError>

DbError::DbError(int number, const QString& text)
    : std::runtime_error(text.toStdString()), number_(number), text_(text)
{
}

DbError DbError::propio(int number, const QString& text)
{
    DbError error(number, text);
    error.propio_ = true;
    return error;
}

DbError DbError::from(const QSqlError& error)
{
    bool ok = false;
    // nativeErrorCode() is text. If it does not parse as an integer (an empty code, for example),
    // ok stays false and the error gets the number -1.
    const int number = error.nativeErrorCode().toInt(&ok);
    QString text = error.databaseText();
    // The driver's text is used only when the database gave none, so the error always carries the
    // server's words where there are any.
    if (text.isEmpty())
        text = error.driverText();
    return DbError(ok ? number : -1, text);
}
