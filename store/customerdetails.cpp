// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/customerdetails.h"

#include "db/sql.h"
#include "store/articlerecords.h"
#include "store/customerrecords.h"
#include "store/debtorrecords.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

DetallesCliente CustomerDetailsRecords::read(const QString& idCliente)
{
    DetallesCliente detalles;
    QSqlQuery query = Sql::consulta(
        QStringLiteral("SELECT curso,avisos,alergenos,limite FROM clientesdetalles WHERE id_cliente=?;"), {idCliente});
    // No row: default details, with empty texts, no allergens and no limit.
    if (!query.next())
        return detalles;
    detalles.curso = query.value(0).toString();
    detalles.avisos = query.value(1).toString();
    detalles.alergenos = Alergenos::fromText(query.value(2).toString());
    // A NULL limit stays none, and so does a limit whose text does not parse.
    if (!query.value(3).isNull())
        detalles.limite = Money::fromText(query.value(3).toString());
    return detalles;
}

void CustomerDetailsRecords::write(const QString& idCliente, const DetallesCliente& detalles)
{
    // Empty details delete the row instead of storing one, so only customers with some detail have
    // a row.
    if (detalles.empty()) {
        remove(idCliente);
        return;
    }
    // A limit is stored as text rounded to cents. No limit binds a typed NULL, so the column is
    // set to NULL.
    const QVariant limite = detalles.limite ? QVariant(detalles.limite->roundedToCents().text())
                                            : QVariant(QMetaType(QMetaType::LongLong));
    // Inserts or, when the customer already has a row, overwrites every column. The class and
    // notices are cut to `cursoLength` and `avisosLength` characters, and the id is bound as a
    // number.
    Sql::cambio(QStringLiteral("INSERT INTO clientesdetalles (id_cliente,curso,avisos,alergenos,limite) "
                               "VALUES (?,?,?,?,?) ON DUPLICATE KEY UPDATE curso=VALUES(curso),"
                               "avisos=VALUES(avisos),alergenos=VALUES(alergenos),limite=VALUES(limite);"),
                {idCliente.toLongLong(), detalles.curso.left(cursoLength), detalles.avisos.left(avisosLength),
                 Alergenos::toText(detalles.alergenos), limite});
}

void CustomerDetailsRecords::remove(const QString& idCliente)
{
    Sql::cambio(QStringLiteral("DELETE FROM clientesdetalles WHERE id_cliente=?;"), {idCliente.toLongLong()});
}

QStringList CustomerDetailsRecords::idsInCurso(const QString& curso)
{
    QSqlQuery query = Sql::consulta(
        QStringLiteral("SELECT id_cliente FROM clientesdetalles WHERE curso=? ORDER BY id_cliente;"), {curso});
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

QStringList CustomerDetailsRecords::cursos()
{
    QSqlQuery query = Sql::consulta(
        QStringLiteral("SELECT DISTINCT curso FROM clientesdetalles WHERE curso<>'' ORDER BY curso;"));
    QStringList cursos;
    while (query.next())
        cursos << query.value(0).toString();
    return cursos;
}

QString CustomerDetailsRecords::saveWithCustomer(const QString& id, const QString& nombre, const QString& telefono,
                                                 const QString& cargo, const DetallesCliente& detalles)
{
    QString saved;
    // The customer's row and the details commit together or not at all.
    Transaccion::ejecutar([&] {
        if (id.isEmpty()) {
            saved = QString::number(CustomerRecords::add(nombre, telefono, cargo));
        } else {
            CustomerRecords::change(id, nombre, telefono, cargo);
            // No customer has that id (deleted on another till): no details for no one.
            if (!Sql::consulta(QStringLiteral("SELECT id FROM clientes WHERE id=?;"), {id}).next())
                return;
            saved = id;
        }
        write(saved, detalles);
    });
    return saved;
}

QList<SobreLimite> CustomerDetailsRecords::sobreLimite()
{
    // Limits keyed by customer id, each with the customer's class; a limit that does not parse is
    // left out.
    QHash<QString, std::pair<QString, Money>> limites;
    QSqlQuery query = Sql::consulta(
        QStringLiteral("SELECT id_cliente,curso,limite FROM clientesdetalles WHERE limite IS NOT NULL;"));
    while (query.next()) {
        if (const std::optional<Money> limite = Money::fromText(query.value(2).toString()))
            limites.insert(query.value(0).toString(), {query.value(1).toString(), *limite});
    }
    QList<SobreLimite> over;
    // Without any limit the debtors' report is not read at all.
    if (limites.isEmpty())
        return over;
    // Walks the debtors group by group, so the result keeps their order; debtors without a limit
    // are skipped.
    for (const GrupoDeudor& grupo : DebtorRecords::deudores().grupos) {
        for (const Deudor& deudor : grupo.deudores) {
            const auto found = limites.constFind(deudor.id);
            if (found == limites.constEnd())
                continue;
            const Money debe = Money::fromText(deudor.debe).value_or(Money());
            // Strictly more than the limit: with a limit of 50, owing 50.00 is not listed and
            // owing 50.01 is.
            if (debe > found->second)
                over.append({deudor.id, deudor.nombre, found->first, deudor.telefono, found->second, debe});
        }
    }
    return over;
}

bool CustomerDetailsRecords::readLimit(const QString& typed, std::optional<Money>& limite)
{
    const TypedAmount amount = Money::fromTyped(typed, NumberText::Sign::Refused);
    // An empty box clears the limit and is accepted.
    if (amount.kind == TypedAmount::Kind::Empty) {
        limite.reset();
        return true;
    }
    // Anything other than a number, or a negative one, returns false and leaves `limite` as it
    // was.
    if (amount.kind != TypedAmount::Kind::Number || amount.value < Money())
        return false;
    // Goes through the price column's rule, so a limit has the same range and form as a price, and
    // is then read back from that stored text.
    const std::optional<QString> stored = ArticleRecords::storedPrice(typed);
    if (!stored)
        return false;
    limite = Money::fromText(*stored);
    return limite.has_value();
}

QString CustomerDetailsRecords::limitText(const std::optional<Money>& limite)
{
    return limite ? limite->text() : QString();
}

SheetTable CustomerDetailsRecords::sheet(const QList<SobreLimite>& lista)
{
    using Kind = SheetColumn::Kind;
    SheetTable table{QStringLiteral("Sobre el límite"),
                     {{QStringLiteral("Código"), Kind::Whole},
                      {QStringLiteral("Nombre"), Kind::Text},
                      {QStringLiteral("Curso"), Kind::Text},
                      {QStringLiteral("Teléfono"), Kind::Text},
                      {QStringLiteral("Límite"), Kind::Amount},
                      {QStringLiteral("Debe"), Kind::Amount},
                      {QStringLiteral("Excede"), Kind::Amount}},
                     {},
                     {}};
    Money debe;
    for (const SobreLimite& cliente : lista) {
        // "Excede" is what is owed minus the limit, which is above zero for every customer
        // `sobreLimite` lists.
        table.rows.append({cliente.id, cliente.nombre, cliente.curso, cliente.telefono, cliente.limite.text(),
                           cliente.debe.text(), (cliente.debe - cliente.limite).text()});
        debe += cliente.debe;
    }
    // The totals row holds three values: the label, how many customers, and what they owe in all;
    // limits and excesses are not added up.
    table.totals.append({QStringLiteral("Total"), QString::number(lista.size()), debe.text()});
    return table;
}
