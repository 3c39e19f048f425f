// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/customerrecords.h"

#include "data/sql.h"

const ListDescription& CustomerRecords::listing()
{
    // Searching by Código filters the id column. No sort column is given; the order is left empty.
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
    // This list is derived from listing and built once, on the first call. It keeps the same table
    // and order, the first three columns (id, nombre, telefono) and the search fields without
    // Cargo.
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
    // The values are positional, in the table's column order: a NULL id, then nombre and telefono,
    // two 0.00 amounts, and cargo last.
    Sql::cambio(QStringLiteral("INSERT INTO clientes VALUES (NULL,?,?,0.00,0.00,?);"), {nombre, telefono, cargo});
}

void CustomerRecords::change(const QString& id, const QString& nombre, const QString& telefono,
                             const QString& cargo)
{
    // The id is bound last, to match the placeholder in WHERE.
    Sql::cambio(QStringLiteral("UPDATE clientes SET  nombre=?, telefono=?,cargo=? WHERE id=?;"),
                {nombre, telefono, cargo, id});
}

void CustomerRecords::remove(const QString& id)
{
    Sql::cambio(QStringLiteral("DELETE FROM clientes WHERE id= ?;"), {id});
}
