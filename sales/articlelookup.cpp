#include "sales/articlelookup.h"

#include "data/sql.h"
#include "toolkit/numbertext.h"

#include <QSqlQuery>

QStringList ArticleLookup::linesFor(const QString& code, const QString& quantity)
{
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT * FROM articulos where codigo=?;"), {code});
    QStringList lines;
    while (query.next()) {
        const QString price = NumberText::fromValue(query.value(QStringLiteral("preciovta")));
        const double amount = NumberText::leadingNumber(price) * NumberText::leadingNumber(quantity);
        const QStringList cells{
            query.value(QStringLiteral("id")).toString(),
            query.value(QStringLiteral("codigo")).toString(),
            QStringLiteral("  ") + query.value(QStringLiteral("nombre")).toString(),
            quantity,
            price,
            NumberText::fromDouble(amount),
        };
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}
