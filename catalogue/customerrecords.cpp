#include "catalogue/customerrecords.h"

#include "catalogue/likeprefix.h"
#include "data/sql.h"

#include <QSqlQuery>

namespace {

QString textOf(const QSqlQuery& query, const QString& column)
{
    return query.value(column).toString();
}

} // namespace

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

std::optional<QStringList> CustomerRecords::list(const QString& field, const QString& prefix)
{
    const std::optional<QString> column = searchFields().columnOf(field);
    if (!column)
        return std::nullopt;
    const QString statement = QStringLiteral("SELECT * FROM clientes WHERE ") + *column
                              + QStringLiteral("  LIKE ? ORDER BY ") + *column + QStringLiteral(";");
    QSqlQuery query = Sql::consulta(statement, {LikePrefix::pattern(prefix)});
    const QChar tab = QLatin1Char('\t');
    QStringList rows;
    while (query.next()) {
        rows << textOf(query, QStringLiteral("id")) + tab + textOf(query, QStringLiteral("nombre")) + tab
                    + textOf(query, QStringLiteral("telefono")) + tab + textOf(query, QStringLiteral("cargo"));
    }
    return rows;
}

void CustomerRecords::add(const QString& nombre, const QString& telefono, const QString& cargo)
{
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
