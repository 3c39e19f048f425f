// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/frame/printdocument.h"
#include "printing/frame/printresult.h"

#include <QDate>
#include <QString>


// The items of one customer whose payment date is today, read from the database, with their
// sum. The sum is kept as plain decimal text, added up row by row the way the account screen
// adds up what is owed.
class PaidTodayStatement {
public:
    PaidTodayStatement(const QString& customerId, const QString& customerName,
                       const QDate& today = QDate::currentDate());

    // Reads the items paid today and lays out the listing; a database failure throws DbError
    // before anything is printed.
    PrintDocument document();
    // Builds and prints the listing on the default printer; the result says why when it could
    // not. Throws DbError when the items cannot be read, with nothing printed.
    PrintResult print();

    // The sum of the items read by the last document(); "0" when none were paid today.
    const QString& totalpagado() const { return totalpagado_; }

private:
    QString customerId_;
    QString customerName_;
    QDate today_;
    QString totalpagado_ = QStringLiteral("0");
};
