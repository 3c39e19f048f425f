// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/frame/printdocument.h"

#include <optional>

// The layout every listing shares: a 14-point title at column 9, three empty lines, the
// heading line and the rows in 10 points, and, for the statements, a 14-point total line at
// column 62 reading "Total: $ " and the amount. All in the font "VERDANA".
class ListingFrame {
public:
    ListingFrame(const QString& title, const QList<PrintItem>& headings);

    void addRow(const QList<PrintItem>& items);
    // Statements end with a total line; the price list has none.
    void setTotal(const QString& amountText);

    // The whole job, from the first font setting to the last.
    PrintDocument document() const;

    static constexpr double titlePoints = 14;
    static constexpr double bodyPoints = 10;
    static constexpr int titleColumn = 9;
    static constexpr int totalColumn = 62;

private:
    QString title_;
    QList<PrintItem> headings_;
    QList<QList<PrintItem>> rows_;
    std::optional<QString> total_;
};
