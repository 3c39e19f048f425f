// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/frame/printdocument.h"
#include "printing/frame/printresult.h"

#include <QDate>
#include <QList>
#include <QStringList>

// The article price list: bar code, description and price of every row given, in their order,
// under a title with the day's date.
class PriceList {
public:
    // Rows as the article list holds them: id (not printed), bar code, description, price.
    explicit PriceList(const QList<QStringList>& rows, const QDate& today = QDate::currentDate());

    PrintDocument document() const;
    // Prints on the default printer; the result says why when it could not.
    PrintResult print() const;

private:
    QList<QStringList> rows_;
    QDate today_;
};
