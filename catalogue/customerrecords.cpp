/*
 * Builds and runs the SQL for the clientes table: a listing by one search field, and adding,
 * changing and removing a customer. list turns a screen field name into a column through
 * searchFields. search then binds a LIKE pattern made from the prefix to the statement that
 * searchStatement writes for that column, and QueryRows turns the result into grid rows of id,
 * nombre, telefono and cargo.
 */
#include "catalogue/customerrecords.h"

#include "catalogue/likeprefix.h"
#include "data/queryrows.h"
#include "data/sql.h"

#include <QSqlQuery>

const SearchFields& CustomerRecords::searchFields()
{
    static const SearchFields fields{
        {QStringLiteral("Código"), QStringLiteral("id")},
        {QStringLiteral("Apellido"), QStringLiteral("nombre")},
        {QStringLiteral("Telefono"), QStringLiteral("telefono")},
        {QStringLiteral("Cargo"), QStringLiteral("cargo")},
    };
    return fields;
}

std::optional<TabRows> CustomerRecords::list(const QString& field, const QString& prefix)
{
    const std::optional<QString> column = searchFields().columnOf(field);
    // An unknown field name gives nullopt before any query is run.
    if (!column)
        return std::nullopt;
    QSqlQuery query = search(*column, prefix);
    return QueryRows::read(query, {{QStringLiteral("id")},
                                   {QStringLiteral("nombre")},
                                   {QStringLiteral("telefono")},
                                   {QStringLiteral("cargo")}});
}

QSqlQuery CustomerRecords::search(const QString& column, const QString& prefix)
{
    return Sql::consulta(searchStatement(column), {LikePrefix::pattern(prefix)});
}

QString CustomerRecords::searchStatement(const QString& column)
{
    // The column is joined into the text because a column name cannot be a bound parameter; only
    // the LIKE pattern is bound.
    return QStringLiteral("SELECT * FROM clientes WHERE ") + column + QStringLiteral("  LIKE ? ORDER BY ") + column
           + QStringLiteral(";");
}

void CustomerRecords::add(const QString& nombre, const QString& telefono, const QString& cargo)
{
    // NULL lets the database assign the id; the two 0.00 values come before the cargo in the
    // table's column order.
    Sql::cambio(QStringLiteral("INSERT INTO clientes VALUES (NULL,?,?,0.00,0.00,?);"), {nombre, telefono, cargo});
}

void CustomerRecords::change(const QString& id, const QString& nombre, const QString& telefono,
                             const QString& cargo)
{
    Sql::cambio(QStringLiteral("UPDATE clientes SET  nombre=?, telefono=?,cargo=? WHERE id=?;"),
                {nombre, telefono, cargo, id});
}

void CustomerRecords::remove(const QString& id)
{
    Sql::cambio(QStringLiteral("DELETE FROM clientes WHERE id= ?;"), {id});
}
