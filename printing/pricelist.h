#pragma once

#include "printing/frame/printdocument.h"

#include <QDate>

class FlexGrid;
class QWidget;

// The article price list: bar code, description and price of every row the article grid
// holds at that moment, in the grid's order, under a title with the day's date.
class PriceList {
public:
    explicit PriceList(const FlexGrid& grid, const QDate& today = QDate::currentDate());

    PrintDocument document() const;
    // Prints on the default printer; tells the operator when it cannot.
    bool print(QWidget* parent = nullptr) const;

private:
    const FlexGrid& grid_;
    QDate today_;
};
