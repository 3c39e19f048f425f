#include "catalogue/articlerecords.h"

#include "catalogue/likeprefix.h"
#include "data/sql.h"
#include "toolkit/numbertext.h"

#include <QSqlQuery>
#include <QSqlRecord>

const SearchFields& ArticleRecords::searchFields()
{
    static const SearchFields fields{
        {QStringLiteral("Código"), QStringLiteral("codigo")},
        {QStringLiteral("Descripción"), QStringLiteral("nombre")},
    };
    return fields;
}

std::optional<QStringList> ArticleRecords::list(const QString& field, const QString& prefix)
{
    const std::optional<QString> column = searchFields().columnOf(field);
    if (!column)
        return std::nullopt;
    const QString statement = QStringLiteral("SELECT * FROM articulos WHERE ") + *column
                              + QStringLiteral("  LIKE ? ORDER BY codigo;");
    QSqlQuery query = Sql::consulta(statement, {LikePrefix::pattern(prefix)});
    // Columns are found by name once, then read by position: the list may hold every article.
    const QSqlRecord columns = query.record();
    const int id = columns.indexOf(QStringLiteral("id"));
    const int codigo = columns.indexOf(QStringLiteral("codigo"));
    const int nombre = columns.indexOf(QStringLiteral("nombre"));
    const int preciovta = columns.indexOf(QStringLiteral("preciovta"));
    const QChar tab = QLatin1Char('\t');
    QStringList rows;
    while (query.next()) {
        rows << query.value(id).toString() + tab + query.value(codigo).toString() + tab + query.value(nombre).toString()
                    + tab + NumberText::fromValue(query.value(preciovta));
    }
    return rows;
}

QString ArticleRecords::priceText(const QString& typed)
{
    return NumberText::fromDouble(NumberText::leadingNumber(typed));
}

void ArticleRecords::add(const QString& codigo, const QString& nombre, const QString& price)
{
    Sql::cambio(QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?);"), {codigo, nombre, price});
}

void ArticleRecords::change(const QString& id, const QString& codigo, const QString& nombre, const QString& price)
{
    Sql::cambio(QStringLiteral("UPDATE articulos SET  codigo=?, nombre=?, preciovta=? WHERE id=?;"),
                {codigo, nombre, price, id});
}

void ArticleRecords::remove(const QString& id)
{
    Sql::cambio(QStringLiteral("DELETE FROM articulos WHERE id= ?;"), {id});
}
