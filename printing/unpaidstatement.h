#pragma once

#include "printing/frame/printdocument.h"
#include "printing/frame/printresult.h"

#include <QDate>
#include <QString>

class FlexGrid;

// A customer's unpaid items as the account grid shows them (date of sale, article, quantity,
// unit price, line total), with the amount owed as the total.
class UnpaidStatement {
public:
    UnpaidStatement(const FlexGrid& grid, const QString& customerName, const QString& owed,
                    const QDate& today = QDate::currentDate());

    PrintDocument document() const;
    // Prints on the default printer; the result says why when it could not.
    PrintResult print() const;

private:
    const FlexGrid& grid_;
    QString customerName_;
    QString owed_;
    QDate today_;
};
