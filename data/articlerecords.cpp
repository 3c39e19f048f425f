#include "data/articlerecords.h"

#include "data/numbertext.h"
#include "data/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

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

QString ArticleRecords::priceText(const QString& typed)
{
    return NumberText::fromDouble(NumberText::leadingNumber(typed));
}

std::optional<QString> ArticleRecords::storedPrice(const QString& typed)
{
    if (NumberText::overflows(typed))
        return std::nullopt;
    const QString written = priceText(typed);
    // Plain decimal text is written with an exponent only below 0.0001 or from 1e15 on.
    if (written.contains(QLatin1Char('E')))
        return std::fabs(NumberText::leadingNumber(written)) < 1 ? std::optional<QString>(QStringLiteral("0"))
                                                                   : std::nullopt;
    // The digits as written are rounded, not the double: 2.345 is 2.35, as the server makes it.
    const bool negative = written.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(written).mid(negative ? 1 : 0);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? digits : digits.left(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    constexpr int wholeDigits = 12;
    if (whole.size() > wholeDigits)
        return std::nullopt;
    const auto digitAt = [&](qsizetype i) { return i < fraction.size() ? fraction[i].digitValue() : 0; };
    long long cents = whole.toLongLong() * 100 + digitAt(0) * 10 + digitAt(1);
    if (digitAt(2) >= 5)
        ++cents;
    constexpr long long largest = 99999999999999LL;
    if (cents > largest)
        return std::nullopt;
    return NumberText::fromDouble(static_cast<double>(negative ? -cents : cents) / 100.0);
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
