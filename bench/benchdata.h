// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The shape of the benchmark's data and the keys the cases look for. The seeder writes rows
// that follow these rules, so the cases know what they will find without asking.
class BenchData {
public:
    static constexpr int customers = 100000;
    static constexpr int articles = 20000;
    static constexpr int lines = 2000000;

    // The customer who has let 5,000 items run up unpaid.
    static constexpr int heavyCustomer = 27182;
    static constexpr int heavyUnpaid = 5000;
    // Every customer whose id is a multiple of this has a few unpaid items.
    static constexpr int fewUnpaidEvery = 3;
    static constexpr int fewUnpaidCount = 3;

    // The customer the benchmark sells to, and the article it scans.
    static constexpr int saleCustomer = 4;
    static constexpr int scannedArticle = 12345;

    // Every seeded date lies before this day; a payment dated later was made by a benchmark.
    static QString firstDayAfterHistory() { return QStringLiteral("2026-01-01"); }

    // The bar code of an article: unique, thirteen digits.
    static QString codeOf(int articleId);

    // A customer's name: first surname, second surname, comma and first name. Exactly one
    // first surname in ten begins with M, and each pair of surnames is shared by 100 customers.
    static QString customerName(int customerId);
    static QString articleName(int articleId);

    // Typed into the picker's search box: the prefix before the measured key, and the key.
    // "GARCIA LOPEZ" matches 100 customers; "M" matches 10,000.
    static QString narrowPrefixBefore() { return QStringLiteral("GARCIA LOPE"); }
    static QChar narrowKey() { return QLatin1Char('Z'); }
    static QString widePrefixBefore() { return {}; }
    static QChar wideKey() { return QLatin1Char('M'); }
};
