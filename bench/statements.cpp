#include "bench/statements.h"

#include "accounts/cuentacliente.h"
#include "accounts/pago.h"
#include "catalogue/articlerecords.h"
#include "catalogue/customerrecords.h"
#include "sales/articlelookup.h"
#include "sales/salesaver.h"

// Taken from the program itself, so that a floor never runs a statement the screens gave up.
namespace Statements {

QString customers()
{
    return CustomerRecords::searchStatement(QStringLiteral("nombre"));
}

QStringList customerColumns()
{
    return {QStringLiteral("id"), QStringLiteral("nombre"), QStringLiteral("telefono")};
}

QString articles()
{
    return ArticleRecords::listStatement(QStringLiteral("codigo"));
}

QStringList articleColumns()
{
    return {QStringLiteral("id"), QStringLiteral("codigo"), QStringLiteral("nombre"), QStringLiteral("preciovta")};
}

QString articleByCode()
{
    return ArticleLookup::statement();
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
