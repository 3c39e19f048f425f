// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/frame/printdocument.h"

#include <optional>

// The layout every listing shares: a 14-point title at column 9, three empty lines, the
// heading line and the rows in 10 points, and, for the statements, a 14-point total line at
// column 62 reading "Total: $ " and the amount. All in the font "VERDANA". The reports'
// lists, the program's own, lay out more columns: their rows in a smaller size and their total
// further left, so that a row and the total each stay on one line.
class ListingFrame {
public:
    struct Layout {
        double bodyPoints = 10;
        int totalColumn = 62;
    };

    ListingFrame(const QString& title, const QList<PrintItem>& headings);
    ListingFrame(const QString& title, const QList<PrintItem>& headings, const Layout& layout);

    void addRow(const QList<PrintItem>& items);
    // Statements end with a total line; the price list has none.
    void setTotal(const QString& amountText);

    // The whole job, from the first font setting to the last.
    PrintDocument document() const;

    static constexpr double titlePoints = 14;
    static constexpr double bodyPoints = 10;
    static constexpr int titleColumn = 9;
    static constexpr int totalColumn = 62;
    // The reports' lists.
    static constexpr Layout reportLayout{8, 40};

private:
    QString title_;
    QList<PrintItem> headings_;
    QList<QList<PrintItem>> rows_;
    std::optional<QString> total_;
    Layout layout_;
};
