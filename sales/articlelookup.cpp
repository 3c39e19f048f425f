// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/articlelookup.h"

#include "store/articlerecords.h"
#include "core/money.h"

QList<QStringList> ArticleLookup::linesFor(const QString& code, const QString& quantity)
{
    QList<QStringList> lines;
    // Money::fromText results that cannot be read become a default Money before the product, so a
    // line is still written for that article.
    for (const Article& article : ArticleRecords::withCode(code)) {
        // Exact: the line's amount is the one the account will owe for it.
        const Money amount = Money::product(Money::fromText(article.preciovta).value_or(Money()),
                                            Money::fromText(quantity).value_or(Money()));
        // The two blanks before the name are part of the cell; ArticleChoice and the sale screen
        // trim them when they show or name the article.
        const QStringList cells{
            article.id,
            article.codigo,
            QStringLiteral("  ") + article.nombre,
            quantity,
            article.preciovta,
            amount.text(),
        };
        lines << cells;
    }
    return lines;
}
