// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/alergenos.h"
#include "store/borrado.h"
#include "store/listdescription.h"
#include "core/tabrows.h"
#include "core/sheettable.h"

#include <QList>
#include <QString>
#include <QStringList>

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

    // Adds the article (an empty id) or changes the one whose id it is, bar code included, unless
    // another article already has the bar code as the sale looks it up (case and trailing blanks
    // aside): then nothing is stored and that article is returned. An empty bar code is anyone's;
    // a change that keeps the article's own stored code is stored, so that an article sharing its
    // code from an older install can still be changed. Check and change are one transaction. A
    // changed price leaves what was sold at the price it was sold at (CambioDePrecio); the unpaid
    // items take the new one only with `cobrarImpagosAlNuevo`. With allergens given, the
    // article's are stored in the same transaction.
    static std::optional<Article> saveUnlessCodeTaken(const QString& id, const QString& codigo, const QString& nombre,
                                                      const QString& price, bool cobrarImpagosAlNuevo = false,
                                                      std::optional<Alergenos::Set> alergenos = std::nullopt);

    // Deletes the article unless a sale line names it: then nothing is deleted and the result
    // says which lines. Unpaid items would be forgiven, and paid ones would drop out of the
    // takings of their days. The check and the delete are one transaction; a sale of the article
    // on another till is stored wholly before it (and counts) or waits and finds the article gone.
    static Borrado removeUnlessSold(const QString& id);
    // Its first statement, which locks the article's row, bound to the id.
    static QString holdForDeleteStatement();

    // Inside a sale's transaction: whether the article exists, holding the row so that no
    // delete on another till can take it away until the transaction ends.
    static bool holdExisting(const QString& id);
    // The same for several articles at once, in one statement: the ids of those that exist.
    static QStringList holdExisting(const QStringList& ids);

    // The articles whose bar code another article has too (empty codes aside), as the list
    // shows them, by code.
    static TabRows repeated();

    // Changes the article whose id is the text id, bar code included (the import's update of an
    // article found by its code). What was sold keeps its price, unpaid items included.
    static void change(const QString& id, const QString& codigo, const QString& nombre, const QString& price);
    // The values of one new article in an INSERT: codigo, nombre and the price bound.
    static QString newRowPattern();

    // Every article for a spreadsheet, by bar code: the code as text, the description and the
    // price as an amount.
    static SheetTable sheet();

private:
    static void changeRow(const QString& id, const QString& codigo, const QString& nombre, const QString& price);
};
