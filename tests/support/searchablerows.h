// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TestDatabase;

// Customers and articles whose names, codes and texts trip up a prefix search: accents, quotes,
// backslashes, LIKE's own wildcards, numbers that sort differently as text.
namespace SearchableRows {
void seedCustomers(TestDatabase& db);
void seedArticles(TestDatabase& db);
} // namespace SearchableRows
