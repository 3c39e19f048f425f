// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/listdescription.h"

#include <QList>
#include <QString>

#include <optional>

// One article as the sale screen reads it: the price as plain decimal text.
struct Article {
    QString id;
    QString codigo;
    QString nombre;
    QString preciovta;
};

// The statements of the articulos table. Every typed value is bound; the searched column comes
// from the fixed table of search fields. Failures throw DbError.
class ArticleRecords {
public:
    // The article screen's list: id, codigo, nombre and the price as plain decimal text,
    // searched by "Código" (the bar code) or "Descripción" and sorted by bar code whatever the
    // field.
    static const ListDescription& listing();

    // The articles whose bar code is exactly code (blanks included), in the order the database
    // gives them.
    static QList<Article> withCode(const QString& code);
    // That lookup's statement, bound to the code.
    static QString withCodeStatement();

    // Whether a typed price is one number, "." or "," as its point ("3,75" and "3.75" alike):
    // not "1.234,50", "3,7,5", "abc" or nothing.
    static bool isOneNumber(const QString& typed);
    // The typed price as preciovta stores it, with two decimals: rounded to the cent, half away
    // from zero, as the server itself rounds it. None when it is not one number, or when the
    // column cannot hold it (beyond 999999999999.99 either way).
    static std::optional<QString> storedPrice(const QString& typed);

    // The most characters a bar code and a description hold.
    static constexpr int codigoLength = 100;
    static constexpr int nombreLength = 255;

    static void add(const QString& codigo, const QString& nombre, const QString& price);
    // Changes the article whose id is the text id, bar code included.
    static void change(const QString& id, const QString& codigo, const QString& nombre, const QString& price);
    static void remove(const QString& id);
};
