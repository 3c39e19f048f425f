// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/articleimport.h"

#include "store/articlerecords.h"
#include "db/batchinsert.h"
#include "store/articlerules.h"
#include "core/numbertext.h"
#include "db/sql.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// A stored article as prepare compares it. Its price is the text NumberText::fromValue makes, so
// it is compared as text with the file's price.
struct Stored {
    QString id;
    QString nombre;
    QString precio;
};

} // namespace

QList<ImportField> ArticleImport::fields() const
{
    return {
        {ArticleRules::codigoName(),
         {QStringLiteral("Código"), QStringLiteral("Codigo de barra"), QStringLiteral("Cód."), QStringLiteral("EAN")}},
        {ArticleRules::nombreName(),
         {QStringLiteral("Detalle"), QStringLiteral("Nombre"), QStringLiteral("Artículo"), QStringLiteral("Producto")}},
        {ArticleRules::precioName(),
         {QStringLiteral("Precio de venta"), QStringLiteral("Precio venta"), QStringLiteral("PVP"), QStringLiteral("Importe")}},
    };
}

void ArticleImport::prepare(const CsvContent& content, const ImportMapping& mapping, const ImportOptions& options)
{
    // The results of any earlier prepare are dropped, so the counts and lists describe only this
    // content.
    counts_ = {};
    nuevos_.clear();
    cambios_.clear();
    actualizar_ = options.actualizar;

    // Every stored article, grouped by code. A code that more than one article holds keeps all of
    // them, so the rows that name it can be refused.
    QHash<QString, QList<Stored>> stored;
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT id, codigo, nombre, preciovta FROM articulos;"));
    while (query.next()) {
        stored[query.value(1).toString()].append(
            {query.value(0).toString(), query.value(2).toString(), NumberText::fromValue(query.value(3))});
    }

    // With a heading, record 0 holds the column names and is skipped in both passes.
    const int first = mapping.heading ? 1 : 0;
    // Every line each code stands on, to refuse a repeated code wherever it stands.
    QHash<QString, QList<int>> linesOfCode;
    for (int r = first; r < content.records.size(); ++r) {
        const CsvRecord& record = content.records.at(r);
        const QString codigo = mapping.value(record, 0);
        if (!codigo.isEmpty())
            linesOfCode[codigo].append(record.line);
    }

    for (int r = first; r < content.records.size(); ++r) {
        const CsvRecord& record = content.records.at(r);
        Row row{record.line, {}, mapping.value(record, 0), mapping.value(record, 1), mapping.value(record, 2)};
        QString why = ArticleRules::refusal(row.codigo, row.nombre, row.precio);
        const QList<int> lines = linesOfCode.value(row.codigo);
        // Only a row that ArticleRules::refusal let through is checked for repetition, so each
        // refused row carries one reason.
        if (why.isEmpty() && lines.size() > 1) {
            QStringList others;
            for (const int line : lines)
                others.append(QString::number(line));
            why = QStringLiteral("el código %1 se repite en el archivo (líneas %2)").arg(row.codigo, others.join(QStringLiteral(", ")));
        }
        const QList<Stored> same = stored.value(row.codigo);
        if (why.isEmpty() && same.size() > 1)
            why = QStringLiteral("el código %1 ya lo tienen %2 artículos").arg(row.codigo).arg(same.size());
        // A refused row is listed with its line and reason and goes no further.
        if (!why.isEmpty()) {
            counts_.rechazadas.append({row.line, why});
            continue;
        }
        // Reached only when every check found nothing. The price is replaced by the form
        // storedPrice gives before it is compared or written.
        row.precio = *ArticleRecords::storedPrice(row.precio);
        if (same.isEmpty()) {
            nuevos_.append(row);
            continue;
        }
        // presentes counts every accepted row whose code is stored, whether or not it differs;
        // only rows whose name or price differ go to cambios_.
        ++counts_.presentes;
        const Stored& article = same.constFirst();
        if (article.nombre != row.nombre || article.precio != row.precio) {
            row.id = article.id;
            cambios_.append(row);
        }
    }
    counts_.nuevos = static_cast<int>(nuevos_.size());
    counts_.cambian = static_cast<int>(cambios_.size());
}

QStringList ArticleImport::report() const
{
    QStringList lines{
        QStringLiteral("Artículos nuevos: %1").arg(counts_.nuevos),
        QStringLiteral("Códigos ya presentes: %1, %2 con otro nombre o precio (%3)")
            .arg(counts_.presentes)
            .arg(counts_.cambian)
            .arg(actualizar_ ? QStringLiteral("se actualizan") : QStringLiteral("se dejan como están")),
        QStringLiteral("Filas rechazadas: %1").arg(counts_.rechazadas.size()),
    };
    for (const ImportRefusal& refusal : counts_.rechazadas)
        lines.append(QStringLiteral("  línea %1: %2").arg(refusal.line).arg(refusal.reason));
    return lines;
}

// Writes what the last prepare kept: the new rows in one batch insert and, only when updating was
// chosen, the changed ones. If anything throws before confirmar, the Transaccion's destructor
// rolls back, so nothing is stored. Returns the new rows plus the changed ones written.
int ArticleImport::write()
{
    QList<QVariantList> rows;
    rows.reserve(nuevos_.size());
    for (const Row& row : nuevos_)
        rows.append({row.codigo, row.nombre, row.precio});
    Transaccion transaccion;
    BatchInsert::run(QStringLiteral("articulos"), ArticleRecords::newRowPattern(), rows);
    int written = static_cast<int>(nuevos_.size());
    if (actualizar_) {
        for (const Row& row : cambios_)
            ArticleRecords::change(row.id, row.codigo, row.nombre, row.precio);
        written += static_cast<int>(cambios_.size());
    }
    transaccion.confirmar();
    return written;
}
