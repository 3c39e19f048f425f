// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/statements.h"

#include "store/articlerecords.h"
#include "store/customerrecords.h"
#include "db/queryrows.h"
#include "store/salelinerecords.h"

// Taken from the program itself, so that a floor never runs a statement the screens gave up.
namespace Statements {

namespace {

// Column names are kept in order, so a floor reads its values in the same positions the screen
// does.
QStringList namesOf(const QList<QueryRows::Column>& columns)
{
    QStringList names;
    for (const QueryRows::Column& column : columns)
        names << column.name;
    return names;
}

} // namespace

QString customers()
{
    // Built with the column the picker searches on, so the floor runs the same text as the picker.
    return CustomerRecords::pickerListing().statement(QStringLiteral("nombre"));
}

QStringList customerColumns()
{
    return namesOf(CustomerRecords::pickerListing().columns);
}

QString articles()
{
    // Built with the bar-code column, matching the article screen's search by code.
    return ArticleRecords::listing().statement(QStringLiteral("codigo"));
}

QStringList articleColumns()
{
    return namesOf(ArticleRecords::listing().columns);
}

QString articleByCode()
{
    return ArticleRecords::withCodeStatement();
}

QStringList articleByCodeColumns()
{
    // The scanned-code lookup reads the same columns as the article list, so that list's names are
    // reused.
    return articleColumns();
}

QString unpaidItems()
{
    return SaleLineRecords::statement();
}

QStringList unpaidListColumns()
{
    return SaleLineRecords::listColumns();
}

QStringList unpaidPaymentColumns()
{
    return SaleLineRecords::paymentColumns();
}

QString payItem()
{
    return SaleLineRecords::payStatement();
}

QString saleLine()
{
    return SaleLineRecords::lineStatement();
}

} // namespace Statements
