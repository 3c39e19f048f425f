#pragma once

#include "printing/frame/printdocument.h"
#include "printing/frame/printresult.h"

#include <QDate>

class FlexGrid;

// The article price list: bar code, description and price of every row the article grid
// holds at that moment, in the grid's order, under a title with the day's date.
class PriceList {
public:
    explicit PriceList(const FlexGrid& grid, const QDate& today = QDate::currentDate());

    PrintDocument document() const;
    // Prints on the default printer; the result says why when it could not.
    PrintResult print() const;

private:
    const FlexGrid& grid_;
    QDate today_;
};
