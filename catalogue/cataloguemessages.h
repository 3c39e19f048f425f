// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/articlerecords.h"
#include "store/borrado.h"

#include <QString>

// What the list screens ask before deleting and say when they refuse: each names the record,
// so that the operator sees whom or what the answer is about.
class CatalogueMessages {
public:
    // "¿Desea borrar al cliente Pérez, Luis?"
    static QString deleteCustomer(const QString& id, const QString& nombre);
    // "¿Desea borrar el artículo Alfajor (código 779)?"
    static QString deleteArticle(const QString& codigo, const QString& nombre);

    // The customer owes the items counted: how many and what they come to.
    static QString customerOwes(const QString& nombre, const Borrado& refused);
    // Sale lines name the article: the unpaid ones (how many, of how many customers, what they
    // come to) or, with none unpaid, the lines the takings of past days count.
    static QString articleSold(const QString& nombre, const Borrado& refused);

    // The bar code typed is the other article's already.
    static QString codeTaken(const QString& codigo, const Article& holder);

    // Pressed to see repeated codes where there are none.
    static QString noRepeatedCodes();
};
