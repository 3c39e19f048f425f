#include "sales/articlelookup.h"

#include "data/articlerecords.h"
#include "data/numbertext.h"

QList<QStringList> ArticleLookup::linesFor(const QString& code, const QString& quantity)
{
    QList<QStringList> lines;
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
        lines << cells;
    }
    return lines;
}
