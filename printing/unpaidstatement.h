// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/frame/printdocument.h"
#include "printing/frame/printresult.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QString>

// A customer's unpaid items as the account screen lists them, with the amount owed as the total.
class UnpaidStatement {
public:
    // Rows as the account list holds them: date of sale, article, quantity, unit price, line
    // total.
    UnpaidStatement(const QList<QStringList>& rows, const QString& customerName, const QString& owed,
                    const QDate& today = QDate::currentDate());

    PrintDocument document() const;
    // Prints on the default printer; the result says why when it could not.
    PrintResult print() const;

private:
    QList<QStringList> rows_;
    QString customerName_;
    QString owed_;
    QDate today_;
};
