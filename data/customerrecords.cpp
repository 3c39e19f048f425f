#include "data/customerrecords.h"

#include "data/customerrules.h"
#include "data/sql.h"

#include <QSqlQuery>

const ListDescription& CustomerRecords::listing()
{
    static const ListDescription list{
        QStringLiteral("clientes"),
        {{QStringLiteral("id")}, {QStringLiteral("nombre")}, {QStringLiteral("telefono")}, {QStringLiteral("cargo")}},
        {
            {QStringLiteral("Código"), QStringLiteral("id")},
            {QStringLiteral("Apellido"), QStringLiteral("nombre")},
            {QStringLiteral("Telefono"), QStringLiteral("telefono")},
            {QStringLiteral("Cargo"), QStringLiteral("cargo")},
        },
        {},
    };
    return list;
}

const ListDescription& CustomerRecords::pickerListing()
{
    static const ListDescription list{
        listing().table,
        listing().columns.first(3),
        listing().searchFields.without(QStringLiteral("Cargo")),
        listing().order,
    };
    return list;
}

void CustomerRecords::add(const QString& nombre, const QString& telefono, const QString& cargo)
{
    Sql::cambio(QStringLiteral("INSERT INTO clientes VALUES ") + newRowPattern() + QLatin1Char(';'), {nombre, telefono, cargo});
}

QString CustomerRecords::newRowPattern()
{
    return QStringLiteral("(NULL,?,?,0.00,0.00,?)");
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

SheetTable CustomerRecords::sheet()
{
    using Kind = SheetColumn::Kind;
    SheetTable table{QStringLiteral("Clientes"),
                     {{QStringLiteral("Código"), Kind::Whole},
                      {CustomerRules::nombreName(), Kind::Text},
                      {CustomerRules::telefonoName(), Kind::Text},
                      {CustomerRules::cargoName(), Kind::Text}},
                     {}};
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT id, nombre, telefono, cargo FROM clientes ORDER BY nombre, id;"));
    while (query.next()) {
        table.rows.append(
            {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(), query.value(3).toString()});
    }
    return table;
}
