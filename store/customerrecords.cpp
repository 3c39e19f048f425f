// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/customerrecords.h"

#include "core/moneysum.h"
#include "store/salelinerecords.h"
#include "store/customerdetails.h"
#include "store/customerrules.h"
#include "db/sql.h"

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
    // The class comes from the details, joined by their key to each customer read from the
    // index by name (or by id), which holds every column read here: no sort, no look-up in the
    // customers' rows.
    static const ListDescription list{
        listing().table,
        listing().columns.first(3) + QList<QueryRows::Column>{{QStringLiteral("curso")}},
        // Beside the start of the name, anywhere in it: a second surname, a first name.
        listing()
            .searchFields.without(QStringLiteral("Cargo"))
            .with({QStringLiteral("Contiene"), QStringLiteral("nombre"), SearchFields::Match::Anywhere},
                  QStringLiteral("Apellido")),
        listing().order,
        QStringLiteral("clientes.id,clientes.nombre,clientes.telefono,clientesdetalles.curso"),
        QStringLiteral(" LEFT JOIN clientesdetalles ON clientesdetalles.id_cliente=clientes.id"),
    };
    return list;
}

qint64 CustomerRecords::add(const QString& nombre, const QString& telefono, const QString& cargo)
{
    return Sql::alta(QStringLiteral("INSERT INTO clientes VALUES ") + newRowPattern() + QLatin1Char(';'), {nombre, telefono, cargo});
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

Borrado CustomerRecords::removeUnlessOwing(const QString& id)
{
    Borrado borrado;
    Transaccion::ejecutar([&] {
        borrado = Borrado{};
        // The row first: a sale that already holds it is stored before the items are counted.
        Sql::consulta(holdForDeleteStatement(), {id});
        // The unpaid items locked, with the room after them, as a payment locks them: no sale
        // or payment on another till changes them until the delete is done.
        MoneySum owed;
        QString spare;
        for (const ItemImpago& item : SaleLineRecords::impagosBloqueados(id)) {
            ++borrado.impagos;
            owed.addValue(item.total, spare);
        }
        if (borrado.impagos > 0) {
            borrado.clientes = 1;
            borrado.importe = owed.text();
            return;
        }
        Sql::cambio(QStringLiteral("DELETE FROM clientes WHERE id= ?;"), {id});
        CustomerDetailsRecords::remove(id);
        borrado.hecho = true;
    });
    return borrado;
}

QString CustomerRecords::holdForDeleteStatement()
{
    return QStringLiteral("SELECT id FROM clientes WHERE id=? FOR UPDATE;");
}

bool CustomerRecords::holdExisting(const QString& id)
{
    return Sql::consulta(QStringLiteral("SELECT id FROM clientes WHERE id=? LOCK IN SHARE MODE;"), {id}).next();
}

SheetTable CustomerRecords::sheet()
{
    using Kind = SheetColumn::Kind;
    SheetTable table{QStringLiteral("Clientes"),
                     {{QStringLiteral("Código"), Kind::Whole},
                      {CustomerRules::nombreName(), Kind::Text},
                      {CustomerRules::telefonoName(), Kind::Text},
                      {CustomerRules::cargoName(), Kind::Text}},
                     {},
                     {}};
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT id, nombre, telefono, cargo FROM clientes ORDER BY nombre, id;"));
    while (query.next()) {
        table.rows.append(
            {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(), query.value(3).toString()});
    }
    return table;
}
