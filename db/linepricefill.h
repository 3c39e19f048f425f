// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Gives sale lines that have no kept unit price (table preciosventa) their article's current
// price, never touching a price already kept. A line without one reads its article's current
// price meanwhile, so none is ever lost or counted twice. Failures throw DbError.
class LinePriceFill {
public:
    // At start. Lines older than the table get their price once: in steps of a few thousand
    // lines, each its own short statement, so that a till of an earlier version storing a sale
    // meanwhile waits a moment at most; the row of id 0 then says it is done. Two tills doing
    // it at once give each line the same price once. Then the lines of the last days that a
    // till of an earlier version stored, which keep no price of their own.
    static void atStart(QSqlDatabase db, const QDate& today);

    // How far back the lines checked at every start go.
    static constexpr int recentDays = 7;

    // The statement that gives a price to the lines with none among those the condition picks
    // (written over `clientesxarticulos` and `articulos`, with its values bound after it).
    static QString statement(const QString& condition);
};
