// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/alergenos.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The statements of articulosalergenos: the allergens each article contains, one row per
// article that has any, keyed by the article's id. Failures throw DbError.
class ArticleAllergenRecords {
public:
    // What the article contains; none when it has no row.
    static Alergenos::Set read(const QString& idArticulo);
    // Those of several articles in one statement, by id; articles with none are left out.
    static QHash<QString, Alergenos::Set> read(const QStringList& idsArticulos);
    // Stores what the article contains in place of what it held; none leaves no row.
    static void write(const QString& idArticulo, Alergenos::Set alergenos);
    // The allergens of an article deleted.
    static void remove(const QString& idArticulo);
};
