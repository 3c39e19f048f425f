#include "sales/articlelookup.h"

#include "data/articlerecords.h"
#include "data/numbertext.h"

QStringList ArticleLookup::linesFor(const QString& code, const QString& quantity)
{
    QStringList lines;
    for (const Article& article : ArticleRecords::withCode(code)) {
        const double amount = NumberText::leadingNumber(article.preciovta) * NumberText::leadingNumber(quantity);
        const QStringList cells{
            article.id,
            article.codigo,
            QStringLiteral("  ") + article.nombre,
            quantity,
            article.preciovta,
            NumberText::fromDouble(amount),
        };
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}
