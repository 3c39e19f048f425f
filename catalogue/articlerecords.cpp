/*
 * Builds and runs the article list's statements. list turns a search field's shown name into a
 * column through searchFields, splices that column into listStatement, binds the prefix as a LIKE
 * pattern and reads four columns into grid rows. add, change and remove bind every value they
 * write.
 */
#include "catalogue/articlerecords.h"

#include "catalogue/likeprefix.h"
#include "data/queryrows.h"
#include "data/sql.h"
#include "toolkit/numbertext.h"

#include <QSqlQuery>

const SearchFields& ArticleRecords::searchFields()
{
    // Built on the first call and shared by every later call. Each shown name maps to one column,
    // codigo or nombre.
    static const SearchFields fields{
        {QStringLiteral("Código"), QStringLiteral("codigo")},
        {QStringLiteral("Descripción"), QStringLiteral("nombre")},
    };
    return fields;
}

std::optional<TabRows> ArticleRecords::list(const QString& field, const QString& prefix)
{
    const std::optional<QString> column = searchFields().columnOf(field);
    // An unknown field name returns here, before any statement is built or run.
    if (!column)
        return std::nullopt;
    QSqlQuery query = Sql::consulta(listStatement(*column), {LikePrefix::pattern(prefix)});
    return QueryRows::read(query, {{QStringLiteral("id")},
                                   {QStringLiteral("codigo")},
                                   {QStringLiteral("nombre")},
                                   {QStringLiteral("preciovta"), true}});
}

QString ArticleRecords::listStatement(const QString& column)
{
    // Only the column is spliced in, and it always comes from searchFields; the prefix is the
    // single bound value. The order is by codigo even when nombre is searched.
    return QStringLiteral("SELECT * FROM articulos WHERE ") + column + QStringLiteral("  LIKE ? ORDER BY codigo;");
}

QString ArticleRecords::priceText(const QString& typed)
{
    return NumberText::fromDouble(NumberText::leadingNumber(typed));
}

void ArticleRecords::add(const QString& codigo, const QString& nombre, const QString& price)
{
    // NULL in the first place lets the database give the id. The three bound values rely on the
    // table's columns being in the order codigo, nombre, preciovta.
    Sql::cambio(QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?);"), {codigo, nombre, price});
}

void ArticleRecords::change(const QString& id, const QString& codigo, const QString& nombre, const QString& price)
{
    // The id is bound last, to match the placeholder in the WHERE clause after the three SET
    // values.
    Sql::cambio(QStringLiteral("UPDATE articulos SET  codigo=?, nombre=?, preciovta=? WHERE id=?;"),
                {codigo, nombre, price, id});
}

void ArticleRecords::remove(const QString& id)
{
    Sql::cambio(QStringLiteral("DELETE FROM articulos WHERE id= ?;"), {id});
}
