// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/importjob.h"

// Columns are shown counted from 1, with the heading cell's text when the first row is a heading.
// The sample rows show each value as mapping.value reads it, under the line of the file it starts
// on.
QStringList ImportJob::preview(const CsvContent& content, const ImportMapping& mapping, const QList<ImportField>& fields,
                               int rows)
{
    QStringList lines;
    lines.append(QStringLiteral("Codificación: %1. Separador: %2.").arg(content.encodingName(), content.separatorName()));
    const QStringList heading = mapping.heading && !content.records.isEmpty() ? content.records.constFirst().fields
                                                                              : QStringList();
    for (int f = 0; f < fields.size(); ++f) {
        // A mapping shorter than the value list counts as "ninguna" for the values it lacks.
        const int column = f < mapping.columns.size() ? mapping.columns.at(f) : -1;
        QString where = QStringLiteral("ninguna");
        if (column >= 0) {
            where = QStringLiteral("columna %1").arg(column + 1);
            if (column < heading.size())
                where += QStringLiteral(" (%1)").arg(heading.at(column).trimmed());
        }
        lines.append(QStringLiteral("%1: %2").arg(fields.at(f).name, where));
    }
    lines.append(mapping.heading ? QStringLiteral("La primera fila tiene los títulos.")
                                 : QStringLiteral("La primera fila ya es un registro."));
    lines.append(QStringLiteral("Primeras filas:"));
    // The heading row is skipped, so up to the requested number of records are shown, not counting
    // the heading.
    const int first = mapping.heading ? 1 : 0;
    for (int r = first; r < content.records.size() && r < first + rows; ++r) {
        const CsvRecord& record = content.records.at(r);
        QStringList values;
        for (int f = 0; f < fields.size(); ++f)
            values.append(mapping.value(record, f));
        lines.append(QStringLiteral("  línea %1: %2").arg(record.line).arg(values.join(QStringLiteral(" | "))));
    }
    return lines;
}
