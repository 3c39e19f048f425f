// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/articleallergens.h"

#include "db/sql.h"

#include <QSqlQuery>
#include <QVariantList>

// The id is bound as a number; only the first row is read, and no row gives the empty set.
Alergenos::Set ArticleAllergenRecords::read(const QString& idArticulo)
{
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT alergenos FROM articulosalergenos WHERE id_articulo=?;"),
                                    {idArticulo.toLongLong()});
    return query.next() ? Alergenos::fromText(query.value(0).toString()) : Alergenos::Set(0);
}

// One IN list with a bound placeholder per id; an empty list sends no statement, since IN () is
// not valid SQL.
QHash<QString, Alergenos::Set> ArticleAllergenRecords::read(const QStringList& idsArticulos)
{
    QHash<QString, Alergenos::Set> found;
    if (idsArticulos.isEmpty())
        return found;
    QVariantList ids;
    QStringList marks;
    for (const QString& id : idsArticulos) {
        ids << id.toLongLong();
        marks << QStringLiteral("?");
    }
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT id_articulo,alergenos FROM articulosalergenos WHERE id_articulo IN (")
                                        + marks.join(QLatin1Char(',')) + QStringLiteral(");"),
                                    ids);
    while (query.next()) {
        // A row whose text names no known allergen gives an empty set and is left out, as if the
        // article had no row.
        if (const Alergenos::Set set = Alergenos::fromText(query.value(1).toString()))
            found.insert(query.value(0).toString(), set);
    }
    return found;
}

void ArticleAllergenRecords::write(const QString& idArticulo, Alergenos::Set alergenos)
{
    // An empty set deletes the row instead of storing empty text, so write never leaves a row
    // holding no allergens.
    if (alergenos == 0) {
        remove(idArticulo);
        return;
    }
    // Inserts the row or, when id_articulo already has one, replaces its text in the same single
    // statement.
    Sql::cambio(QStringLiteral("INSERT INTO articulosalergenos (id_articulo,alergenos) VALUES (?,?) "
                               "ON DUPLICATE KEY UPDATE alergenos=VALUES(alergenos);"),
                {idArticulo.toLongLong(), Alergenos::toText(alergenos)});
}

void ArticleAllergenRecords::remove(const QString& idArticulo)
{
    Sql::cambio(QStringLiteral("DELETE FROM articulosalergenos WHERE id_articulo=?;"), {idArticulo.toLongLong()});
}
