// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// The statements of preciosventa, the unit price each sale line was sold at. Every statement
// that shows or adds a line's price reads it through these two fragments, so that a line keeps
// its price whatever becomes of its article's, and a line with no kept price (stored by a till
// of an earlier version) reads the article's current price. Failures throw DbError.
class LinePriceRecords {
public:
    // Joined to a statement over clientesxarticulos (and articulos): its kept price, if any.
    static QString join();
    // The line's unit price, kept or else its article's current one.
    static QString price();

    // Inside a sale's transaction: the new lines keep their article's price now.
    static void keepNew(const QList<qint64>& lineas);
    // Inside a payment's transaction, with the customer's unpaid items locked: those with no
    // kept price keep the one they were read at (their article's), with no lock on the articles.
    static void keep(const QList<std::pair<qint64, QVariant>>& lineas);
    // Inside a price change's transaction, with the article's row locked: every line of the
    // article with no kept price keeps the price the article has until the change.
    static void keepArticles(const QString& idArticulo);
};
