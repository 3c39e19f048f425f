// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/articlerecords.h"

#include "data/money.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>


// The list is built on the first call, and the same object is returned after that. Each search
// label maps to the column it filters, and the last entry names codigo as the sort column, so
// every search is ordered by bar code.
const ListDescription& ArticleRecords::listing()
{
    static const ListDescription list{
        QStringLiteral("articulos"),
        {{QStringLiteral("id")}, {QStringLiteral("codigo")}, {QStringLiteral("nombre")}, {QStringLiteral("preciovta"), true}},
        {
            {QStringLiteral("Código"), QStringLiteral("codigo")},
            {QStringLiteral("Descripción"), QStringLiteral("nombre")},
        },
        QStringLiteral("codigo"),
    };
    return list;
}

QList<Article> ArticleRecords::withCode(const QString& code)
{
    // The code is bound, never pasted into the statement. SELECT * gives no fixed column
    // positions, so each column's index is looked up by name once, before the rows are read.
    QSqlQuery query = Sql::consulta(withCodeStatement(), {code});
    const QSqlRecord columns = query.record();
    const int id = columns.indexOf(QStringLiteral("id"));
    const int codigo = columns.indexOf(QStringLiteral("codigo"));
    const int nombre = columns.indexOf(QStringLiteral("nombre"));
    const int preciovta = columns.indexOf(QStringLiteral("preciovta"));
    QList<Article> articles;
    while (query.next()) {
        articles.append({query.value(id).toString(), query.value(codigo).toString(), query.value(nombre).toString(),
                         NumberText::fromValue(query.value(preciovta))});
    }
    return articles;
}

QString ArticleRecords::withCodeStatement()
{
    return QStringLiteral("SELECT * FROM articulos where codigo=?;");
}

bool ArticleRecords::isOneNumber(const QString& typed)
{
    // TooLarge still counts here: the text has the shape of one number even when no amount can
    // hold it, and storedPrice then turns it away.
    const TypedAmount::Kind kind = Money::fromTyped(typed).kind;
    return kind == TypedAmount::Kind::Number || kind == TypedAmount::Kind::TooLarge;
}

std::optional<QString> ArticleRecords::storedPrice(const QString& typed)
{
    const TypedAmount price = Money::fromTyped(typed);
    if (price.kind != TypedAmount::Kind::Number)
        return std::nullopt;
    // To the cent, half away from zero, as the server rounds what it is given.
    constexpr Money::Units perCent = Money::unitsPerWhole / 100;
    const bool negative = price.value.units() < 0;
    const Money::Units magnitude = negative ? -price.value.units() : price.value.units();
    // The magnitude is rounded and the sign is put back afterwards, so halves go away from zero on
    // both sides: -3.745 gives 374 cents plus half a cent, which rounds to 375, giving -3.75.
    Money::Units cents = magnitude / perCent;
    if (magnitude % perCent * 2 >= perCent)
        ++cents;
    // This is checked after rounding, so 999999999999.995 rounds up past the column's top and is
    // refused.
    constexpr Money::Units largest = 99999999999999LL;
    if (cents > largest)
        return std::nullopt;
    return Money::fromUnits((negative ? -cents : cents) * perCent).text();
}

void ArticleRecords::add(const QString& codigo, const QString& nombre, const QString& price)
{
    Sql::cambio(QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?);"), {codigo, nombre, price});
}

void ArticleRecords::change(const QString& id, const QString& codigo, const QString& nombre, const QString& price)
{
    Sql::cambio(QStringLiteral("UPDATE articulos SET  codigo=?, nombre=?, preciovta=? WHERE id=?;"),
                {codigo, nombre, price, id});
}

void ArticleRecords::remove(const QString& id)
{
    Sql::cambio(QStringLiteral("DELETE FROM articulos WHERE id= ?;"), {id});
}
