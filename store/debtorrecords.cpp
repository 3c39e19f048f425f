// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/debtorrecords.h"

#include "core/datetext.h"
#include "core/numbertext.h"
#include "db/sql.h"
#include "store/linepricerecords.h"
#include "core/moneysum.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>

namespace {

// What one customer owes, added up item after item.
struct Adeudado {
    // How many unpaid item rows this customer has.
    int items = 0;
    // The running sum, added one item at a time in the order the statement returns them, which is
    // by line id within the customer.
    MoneySum debe;
    // The earliest valid item day. It stays invalid when no item of the customer has a valid day.
    QDate desde;
};

// Every customer's unpaid items, added up the way the account screen adds them up.
QHash<int, Adeudado> adeudados()
{
    // The statement orders its rows by id_cliente, so all of one customer's rows come together.
    // This loop relies on that order.
    QSqlQuery query = Sql::consulta(DebtorRecords::itemsStatement());
    const QSqlRecord record = query.record();
    const int idCliente = record.indexOf(QStringLiteral("id_cliente"));
    const int fecha = record.indexOf(QStringLiteral("fecha"));
    const int total = record.indexOf(QStringLiteral("total"));
    QHash<int, Adeudado> owed;
    QString spare;
    // current and customer remember the hash entry of the previous row, so a run of rows for one
    // customer looks the hash up only once. For example, rows for ids 7, 7 and 9 fetch the entry
    // for 7 once and the entry for 9 once. Testing !customer makes the first row fetch its entry
    // even when its id is 0, because current also starts at 0.
    int current = 0;
    Adeudado* customer = nullptr;
    while (query.next()) {
        const int id = query.value(idCliente).toInt();
        // The pointer is fetched again on each change of customer. It is never kept across a later
        // owed[id] insertion, which is what could move the entries.
        if (!customer || id != current) {
            current = id;
            customer = &owed[id];
        }
        ++customer->items;
        const QDate day = query.value(fecha).toDate();
        // A day that does not convert to a valid date is skipped, so it never becomes the oldest
        // day.
        if (day.isValid() && (!customer->desde.isValid() || day < customer->desde))
            customer->desde = day;
        customer->debe.addValue(query.value(total), spare);
    }
    return owed;
}

// Closes a group: its subtotal is the sum of its debtors' amounts, added as the screen shows them.
void closeGroup(ListaDeudores& lista, GrupoDeudor& grupo, MoneySum& total)
{
    // Nothing is appended for an empty group. This also covers the empty group that deudores holds
    // before its first debtor.
    if (grupo.deudores.isEmpty())
        return;
    // Both sums add the same amounts: subtotal covers this group only, while total keeps growing
    // across every group closed into the same list.
    MoneySum subtotal;
    for (const Deudor& deudor : std::as_const(grupo.deudores)) {
        subtotal.add(deudor.debe);
        total.add(deudor.debe);
    }
    grupo.subtotal = subtotal.text();
    // The group is moved from, so the caller must start a fresh GrupoDeudor before it fills
    // another one.
    lista.grupos.append(std::move(grupo));
}

} // namespace

// The number of debtors across every group, not the number of groups.
int ListaDeudores::cantidad() const
{
    int count = 0;
    for (const GrupoDeudor& grupo : grupos)
        count += static_cast<int>(grupo.deudores.size());
    return count;
}

// The text is built once, on the first call, and then reused.
QString DebtorRecords::itemsStatement()
{
    // The same items as the account screen's list: unpaid, with an existing article, each
    // customer's in the order they were sold.
    static const QString text =
        QStringLiteral("SELECT clientesxarticulos.id_cliente,clientesxarticulos.fecha, (") + LinePriceRecords::price()
        + QStringLiteral(" *clientesxarticulos.cantidad)AS total "
                         "FROM clientesxarticulos JOIN articulos ON clientesxarticulos.id_articulo=articulos.id")
        + LinePriceRecords::join()
        + QStringLiteral("WHERE clientesxarticulos.fechapago='0000-00-00' "
                         "ORDER BY clientesxarticulos.id_cliente,clientesxarticulos.id;");
    return text;
}

// Sorting by cargo first keeps the customers of one group next to each other. deudores opens a new
// group only when cargo changes, so it depends on this order.
QString DebtorRecords::customersStatement(bool oneGroup)
{
    return QStringLiteral("SELECT id,nombre,cargo,telefono FROM clientes")
           + (oneGroup ? QStringLiteral(" WHERE cargo=?") : QString()) + QStringLiteral(" ORDER BY cargo,nombre,id;");
}

ListaDeudores DebtorRecords::deudores(const std::optional<QString>& cargo)
{
    // The items are added up first, customer by customer, straight from their index; the
    // customers then come in the order of the list, by group and name, from theirs. One
    // statement joining the two would sort every unpaid item.
    QHash<int, Adeudado> owed = adeudados();

    // A group binds one value to the WHERE clause. Without a group, no value is bound.
    QSqlQuery query = Sql::consulta(customersStatement(cargo.has_value()), cargo ? QVariantList{*cargo} : QVariantList{});
    const QSqlRecord record = query.record();
    const int id = record.indexOf(QStringLiteral("id"));
    const int nombre = record.indexOf(QStringLiteral("nombre"));
    const int cargoColumn = record.indexOf(QStringLiteral("cargo"));
    const int telefono = record.indexOf(QStringLiteral("telefono"));

    ListaDeudores lista;
    MoneySum total;
    GrupoDeudor grupo;
    bool anyGroup = false;
    while (query.next()) {
        const QVariant customerId = query.value(id);
        const auto found = owed.constFind(customerId.toInt());
        // A customer with no unpaid item has no entry in the hash and is left out.
        if (found == owed.cend())
            continue;
        // A sum of zero or less also leaves the customer out, even when they have unpaid items.
        if (found->debe.total() <= Money())
            continue;
        const QString debe = found->debe.text();
        const QString cargoCliente = query.value(cargoColumn).toString();
        // anyGroup is needed because the first debtor's group may be empty text, which equals the
        // empty cargo of the initial group. For example, debtors in groups "A", "A" and "B" close
        // nothing on the first row and open "A". The second row adds to "A". The third row closes
        // "A" with two debtors and opens "B".
        if (!anyGroup || cargoCliente != grupo.cargo) {
            closeGroup(lista, grupo, total);
            grupo = GrupoDeudor{};
            grupo.cargo = cargoCliente;
            anyGroup = true;
        }
        grupo.deudores.append({customerId.toString(), query.value(nombre).toString(), cargoCliente,
                               query.value(telefono).toString(), found->items, debe, found->desde});
    }
    // Closes the last open group. With no debtors at all, the group is empty and nothing is
    // appended.
    closeGroup(lista, grupo, total);
    // Overwrites the default "0" with the sum's text, even when no debtor was found.
    lista.total = total.text();
    return lista;
}

QStringList DebtorRecords::grupos()
{
    // Every distinct cargo among all customers, whether or not anyone in it owes anything.
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT DISTINCT cargo FROM clientes ORDER BY cargo;"));
    QStringList grupos;
    while (query.next())
        grupos << query.value(0).toString();
    return grupos;
}

QString DebtorRecords::subtotalText(const QString& cargo)
{
    return QStringLiteral("Subtotal ") + cargo;
}

QString DebtorRecords::totalText()
{
    return QStringLiteral("Total");
}

SheetTable DebtorRecords::sheet(const ListaDeudores& lista)
{
    using Kind = SheetColumn::Kind;
    SheetTable table{QStringLiteral("Deudores"),
                     {{QStringLiteral("Código"), Kind::Whole},
                      {QStringLiteral("Nombre"), Kind::Text},
                      {QStringLiteral("Grupo"), Kind::Text},
                      {QStringLiteral("Teléfono"), Kind::Text},
                      {QStringLiteral("Artículos"), Kind::Whole},
                      {QStringLiteral("Debe"), Kind::Amount},
                      {QStringLiteral("Desde"), Kind::Date}},
                     {},
                     {}};
    for (const GrupoDeudor& grupo : lista.grupos) {
        for (const Deudor& deudor : grupo.deudores) {
            // When the value converts to a valid date it is written in ISO form. Otherwise its own
            // text is written, so a value that is not a valid date still shows in the sheet.
            const QDate desde = deudor.desde.toDate();
            table.rows.append({deudor.id, deudor.nombre, deudor.cargo, deudor.telefono, QString::number(deudor.items),
                               deudor.debe, desde.isValid() ? desde.toString(Qt::ISODate) : deudor.desde.toString()});
        }
        // One totals row per group, holding the label, the number of debtors and the subtotal.
        // Then one row for the whole list follows.
        table.totals.append({subtotalText(grupo.cargo), QString::number(grupo.deudores.size()), grupo.subtotal});
    }
    table.totals.append({totalText(), QString::number(lista.cantidad()), lista.total});
    return table;
}
