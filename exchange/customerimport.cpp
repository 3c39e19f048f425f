// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/customerimport.h"

#include "db/batchinsert.h"
#include "store/customerrecords.h"
#include "store/customerrules.h"
#include "db/sql.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// Names compared as the database compares them: without regard to case, accents or blanks at
// the ends, so that "PÉREZ ANA" is the "Perez Ana" already present.
QString comparable(const QString& text)
{
    // NFD splits an accented letter into its base letter and a combining mark, and the loop drops
    // the marks. Case folding and trimming the ends follow, so "  PÉREZ ANA" becomes "perez ana".
    // Blanks inside the name are kept.
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toCaseFolded().trimmed();
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            kept += c;
    }
    return kept;
}

// The 0x1F character keeps the two parts apart, so the name "Ana B" with cargo "C" and the name
// "Ana" with cargo "BC" give different keys.
QString key(const QString& nombre, const QString& cargo)
{
    return comparable(nombre) + QChar(0x1F) + comparable(cargo);
}

} // namespace

// The order matters: prepare reads value 0 as nombre, value 1 as telefono and value 2 as cargo.
QList<ImportField> CustomerImport::fields() const
{
    return {
        {CustomerRules::nombreName(),
         {QStringLiteral("Nombre"), QStringLiteral("Apellido"), QStringLiteral("Nombre y Apellido"),
          QStringLiteral("Apellidos y Nombres"), QStringLiteral("Nombre completo"), QStringLiteral("Alumno"),
          QStringLiteral("Cliente")}},
        {CustomerRules::telefonoName(),
         {QStringLiteral("Telefono"), QStringLiteral("Tel"), QStringLiteral("Celular"), QStringLiteral("Móvil")}},
        {CustomerRules::cargoName(),
         {QStringLiteral("Cargos"), QStringLiteral("Grupo"), QStringLiteral("Curso"), QStringLiteral("Categoría")}},
    };
}

// Loads the key of every existing customer once. Each row is then refused with a reason, counted
// as present, or queued as new. A new row's key joins the set, so a second equal row later in the
// file counts as present.
void CustomerImport::prepare(const CsvContent& content, const ImportMapping& mapping, const ImportOptions& options)
{
    counts_ = {};
    nuevos_.clear();
    QSet<QString> present;
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT nombre, cargo FROM clientes;"));
    while (query.next())
        present.insert(key(query.value(0).toString(), query.value(1).toString()));

    // When the mapping says the first row holds headings, that row is skipped.
    for (int r = mapping.heading ? 1 : 0; r < content.records.size(); ++r) {
        const CsvRecord& record = content.records.at(r);
        // A group chosen by the operator replaces column 2 for every row, and it is also what the
        // rules and the key are checked against.
        Row row{record.line, mapping.value(record, 0), mapping.value(record, 1),
                options.grupo.isEmpty() ? mapping.value(record, 2) : options.grupo};
        const QString why = CustomerRules::refusal(row.nombre, row.telefono, row.cargo);
        if (!why.isEmpty()) {
            counts_.rechazadas.append({row.line, why});
            continue;
        }
        const QString customer = key(row.nombre, row.cargo);
        if (present.contains(customer)) {
            ++counts_.presentes;
            continue;
        }
        present.insert(customer);
        nuevos_.append(row);
    }
    // Duplicates and refusals never reach nuevos_, so this count is exactly the number of rows
    // write will insert.
    counts_.nuevos = static_cast<int>(nuevos_.size());
}

QStringList CustomerImport::report() const
{
    QStringList lines{
        QStringLiteral("Clientes nuevos: %1").arg(counts_.nuevos),
        QStringLiteral("Ya presentes (mismo nombre y cargo, se dejan como están): %1").arg(counts_.presentes),
        QStringLiteral("Filas rechazadas: %1").arg(counts_.rechazadas.size()),
    };
    for (const ImportRefusal& refusal : counts_.rechazadas)
        lines.append(QStringLiteral("  línea %1: %2").arg(refusal.line).arg(refusal.reason));
    return lines;
}

// Uses only what prepare kept, so prepare must run first. The transaction is confirmed only after
// the batch insert returns; if the insert throws, confirmar is never reached.
int CustomerImport::write()
{
    QList<QVariantList> rows;
    rows.reserve(nuevos_.size());
    for (const Row& row : nuevos_)
        rows.append({row.nombre, row.telefono, row.cargo});
    Transaccion transaccion;
    BatchInsert::run(QStringLiteral("clientes"), CustomerRecords::newRowPattern(), rows);
    transaccion.confirmar();
    return static_cast<int>(nuevos_.size());
}
