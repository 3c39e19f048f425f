// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

// Finds the articles with a bar code and writes them as sale lines.
class ArticleLookup {
public:
    // One line per article whose code is exactly `code` (as typed, blanks included), in the
    // order the database gives them. A line is the cells of the sale grid: the article's id,
    // its code, two blanks and its name, the quantity as given, the unit price and the price
    // times the quantity. Throws DbError when the lookup fails.
    static QList<QStringList> linesFor(const QString& code, const QString& quantity);
};
