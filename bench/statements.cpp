#include "bench/statements.h"

#include "accounts/cuentacliente.h"
#include "accounts/pago.h"
#include "data/articlerecords.h"
#include "data/customerrecords.h"
#include "sales/articlelookup.h"
#include "data/queryrows.h"
#include "sales/salesaver.h"

// Taken from the program itself, so that a floor never runs a statement the screens gave up.
namespace Statements {

namespace {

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
    return CustomerRecords::pickerListing().statement(QStringLiteral("nombre"));
}

QStringList customerColumns()
{
    return namesOf(CustomerRecords::pickerListing().columns);
}

QString articles()
{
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
    return articleColumns();
}

QString unpaidItems()
{
    return CuentaCliente::statement();
}

QStringList unpaidListColumns()
{
    return {QStringLiteral("fecha"), QStringLiteral("nombre"), QStringLiteral("cantidad"), QStringLiteral("preciovta"),
            QStringLiteral("total")};
}

QStringList unpaidPaymentColumns()
{
    return {QStringLiteral("id"), QStringLiteral("total")};
}

QString payItem()
{
    return Pago::statement();
}

QString saleLine()
{
    return SaleSaver::lineStatement();
}

} // namespace Statements
