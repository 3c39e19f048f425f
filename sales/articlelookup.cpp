#include "sales/articlelookup.h"

#include "data/sql.h"
#include "toolkit/numbertext.h"

#include <QSqlQuery>
#include <QSqlRecord>

QStringList ArticleLookup::linesFor(const QString& code, const QString& quantity)
{
    QSqlQuery query = Sql::consulta(statement(), {code});
    const QSqlRecord columns = query.record();
    const int id = columns.indexOf(QStringLiteral("id"));
    const int codigo = columns.indexOf(QStringLiteral("codigo"));
    const int nombre = columns.indexOf(QStringLiteral("nombre"));
    const int preciovta = columns.indexOf(QStringLiteral("preciovta"));
    QStringList lines;
    while (query.next()) {
        const QString price = NumberText::fromValue(query.value(preciovta));
        const double amount = NumberText::leadingNumber(price) * NumberText::leadingNumber(quantity);
        const QStringList cells{
            query.value(id).toString(),
            query.value(codigo).toString(),
            QStringLiteral("  ") + query.value(nombre).toString(),
            quantity,
            price,
            NumberText::fromDouble(amount),
        };
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}

QString ArticleLookup::statement()
{
    return QStringLiteral("SELECT * FROM articulos where codigo=?;");
}
