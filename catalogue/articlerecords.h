#pragma once

#include "catalogue/searchfields.h"
#include "toolkit/tabrows.h"

#include <QString>
#include <QStringList>

#include <optional>

// The statements of the article list. Every typed value is bound; the searched column comes
// from the fixed table of search fields. Failures throw DbError.
class ArticleRecords {
public:
    // "Código" and "Descripción": the bar code and the description.
    static const SearchFields& searchFields();

    // The articles whose field begins with prefix, sorted by bar code whatever the field, each
    // as one grid row: id, codigo, nombre and the price as plain decimal text. None, and no
    // statement run, when the field names no column.
    static std::optional<TabRows> list(const QString& field, const QString& prefix);
    // That list's statement for a search column, bound to the LIKE pattern.
    static QString listStatement(const QString& column);

    // The price a typed text stands for, as plain decimal text: its leading number, so
    // "12,50" gives 12, "3.5" gives 3.5 and a text without a number 0.
    static QString priceText(const QString& typed);

    static void add(const QString& codigo, const QString& nombre, const QString& price);
    // Changes the article whose id is the text id, bar code included.
    static void change(const QString& id, const QString& codigo, const QString& nombre, const QString& price);
    static void remove(const QString& id);
};
