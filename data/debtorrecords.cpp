/*
 * Builds the list of customers who owe money, from unpaid account lines joined with their articles
 * and customers, grouped by the customers' cargo. deudores runs one ordered query and walks its
 * rows once. It folds consecutive rows of one customer into a Deudor (item count, oldest date,
 * summed amount) and consecutive customers of one group into a GrupoDeudor. Each group's subtotal
 * and the grand total are summed with WrittenSum from the customers' written amounts. Customers
 * whose sum is not positive, and groups left with no customer, are dropped; csvRows flattens the
 * result into one row per debtor.
 */
#include "data/debtorrecords.h"

#include "data/datetext.h"
#include "data/numbertext.h"
#include "data/sql.h"
#include "data/writtensum.h"

#include <QSqlRecord>

namespace {

struct Columns {
    explicit Columns(const QSqlRecord& record)
        : id(record.indexOf(QStringLiteral("id_cliente"))), nombre(record.indexOf(QStringLiteral("nombre"))),
          cargo(record.indexOf(QStringLiteral("cargo"))), telefono(record.indexOf(QStringLiteral("telefono"))),
          fecha(record.indexOf(QStringLiteral("fecha"))), total(record.indexOf(QStringLiteral("total")))
    {
    }
    int id, nombre, cargo, telefono, fecha, total;
};

// A debtor whose summed amount is zero or below owes nothing and is left out.
bool owesSomething(const QString& debe)
{
    return NumberText::leadingNumber(debe) > 0;
}

// Closes a group: its subtotal is the sum of its debtors' amounts, added as the screen shows them.
void closeGroup(ListaDeudores& lista, GrupoDeudor& grupo, WrittenSum& total)
{
    // Nothing is appended for an empty group: either the blank one that exists before the first
    // row, or one whose customers all owe nothing.
    if (grupo.deudores.isEmpty())
        return;
    WrittenSum subtotal;
    for (const Deudor& deudor : std::as_const(grupo.deudores)) {
        // The subtotal and the total add each debtor's written amount, so they match the figures
        // shown. Dropped customers add nothing to either.
        subtotal.add(deudor.debe);
        total.add(deudor.debe);
    }
    grupo.subtotal = subtotal.text();
    lista.grupos.append(std::move(grupo));
}

} // namespace

int ListaDeudores::cantidad() const
{
    int count = 0;
    for (const GrupoDeudor& grupo : grupos)
        count += static_cast<int>(grupo.deudores.size());
    return count;
}

// deudores depends on this order: one customer's rows come together, and the customers of one
// group come together.
QString DebtorRecords::statement(bool oneGroup)
{
    // The same items as the account screen's list: unpaid, with an existing article, by id.
    return QStringLiteral(
               "SELECT clientesxarticulos.id_cliente,clientes.nombre,clientes.cargo,clientes.telefono,"
               "clientesxarticulos.fecha, (articulos.preciovta *clientesxarticulos.cantidad)AS total "
               "FROM clientesxarticulos,articulos,clientes "
               "WHERE clientesxarticulos.fechapago='0000-00-00' AND clientesxarticulos.id_articulo=articulos.id "
               "AND clientesxarticulos.id_cliente=clientes.id")
           + (oneGroup ? QStringLiteral(" AND clientes.cargo=?") : QString())
           + QStringLiteral(" ORDER BY clientes.cargo,clientes.nombre,clientes.id,clientesxarticulos.id;");
}

ListaDeudores DebtorRecords::deudores(const std::optional<QString>& cargo)
{
    // The cargo is bound only when it is given, so the bound values match the placeholders.
    QSqlQuery query = Sql::consulta(statement(cargo.has_value()), cargo ? QVariantList{*cargo} : QVariantList{});
    const Columns at(query.record());

    ListaDeudores lista;
    WrittenSum total;
    GrupoDeudor grupo;
    bool anyGroup = false;
    Deudor deudor;
    WrittenSum debe;
    QDate oldest;
    QString spare;

    const auto closeCustomer = [&] {
        if (deudor.id.isEmpty())
            return;
        deudor.debe = debe.text();
        deudor.desde = oldest;
        if (owesSomething(deudor.debe))
            grupo.deudores.append(std::move(deudor));
        deudor = Deudor{};
        debe = WrittenSum{};
        oldest = QDate();
    };

    while (query.next()) {
        const QString id = query.value(at.id).toString();
        // A group change is checked only when the customer changes, because all of one customer's
        // rows share one group.
        if (id != deudor.id) {
            closeCustomer();
            const QString cargoCliente = query.value(at.cargo).toString();
            if (!anyGroup || cargoCliente != grupo.cargo) {
                closeGroup(lista, grupo, total);
                grupo = GrupoDeudor{};
                grupo.cargo = cargoCliente;
                anyGroup = true;
            }
            deudor.id = id;
            deudor.nombre = query.value(at.nombre).toString();
            deudor.cargo = cargoCliente;
            deudor.telefono = query.value(at.telefono).toString();
        }
        ++deudor.items;
        const QDate fecha = query.value(at.fecha).toDate();
        // Dates that do not convert to a valid QDate are skipped, and the earliest valid one
        // becomes desde.
        if (fecha.isValid() && (!oldest.isValid() || fecha < oldest))
            oldest = fecha;
        debe.addValue(query.value(at.total), spare);
    }
    // The last customer must be closed before the last group, because closing the group moves its
    // debtors away.
    closeCustomer();
    closeGroup(lista, grupo, total);
    lista.total = total.text();
    return lista;
}

QStringList DebtorRecords::grupos()
{
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT DISTINCT cargo FROM clientes ORDER BY cargo;"));
    QStringList grupos;
    while (query.next())
        grupos << query.value(0).toString();
    return grupos;
}

QStringList DebtorRecords::csvHeading()
{
    return {QStringLiteral("Código"),   QStringLiteral("Nombre"), QStringLiteral("Grupo"), QStringLiteral("Teléfono"),
            QStringLiteral("Artículos"), QStringLiteral("Debe"),   QStringLiteral("Desde")};
}

QList<QStringList> DebtorRecords::csvRows(const ListaDeudores& lista)
{
    QList<QStringList> rows;
    for (const GrupoDeudor& grupo : lista.grupos) {
        for (const Deudor& deudor : grupo.deudores) {
            rows.append({deudor.id, deudor.nombre, deudor.cargo, deudor.telefono, QString::number(deudor.items),
                         deudor.debe, DateText::shortDate(deudor.desde)});
        }
    }
    return rows;
}
