// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/importcolumns.h"

#include <algorithm>

// A value index outside the mapping, a column of -1, or a column past the end of a short row all
// give an empty string.
QString ImportMapping::value(const CsvRecord& record, int field) const
{
    if (field < 0 || field >= columns.size())
        return {};
    const int column = columns.at(field);
    if (column < 0 || column >= record.fields.size())
        return {};
    return record.fields.at(column).trimmed();
}

namespace ImportColumns {

// Unlike the customer names, everything that is not a letter or digit is dropped, inner blanks
// included. So "Tel." matches "TEL", and "Nombre y Apellido" becomes "nombreyapellido".
QString comparable(const QString& heading)
{
    const QString decomposed = heading.normalized(QString::NormalizationForm_D).toCaseFolded();
    QString letters;
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber() && c.category() != QChar::Mark_NonSpacing)
            letters += c;
    }
    return letters;
}

int columnCount(const CsvContent& content)
{
    qsizetype widest = 0;
    for (const CsvRecord& record : content.records)
        widest = std::max(widest, record.fields.size());
    return static_cast<int>(widest);
}

// Each value takes the first cell of the first row that matches its name or one of its headings. A
// single match is enough to make that row a heading, and values that no cell names stay at -1.
ImportMapping guess(const CsvContent& content, const QList<ImportField>& fields)
{
    ImportMapping mapping;
    mapping.columns.fill(-1, fields.size());
    if (!content.records.isEmpty()) {
        const QStringList& first = content.records.constFirst().fields;
        for (int f = 0; f < fields.size(); ++f) {
            QStringList names{comparable(fields.at(f).name)};
            for (const QString& heading : fields.at(f).headings)
                names.append(comparable(heading));
            for (int column = 0; column < first.size(); ++column) {
                // A column already taken by an earlier value is passed over, so two values never
                // share one column.
                if (names.contains(comparable(first.at(column))) && !mapping.columns.contains(column)) {
                    mapping.columns[f] = column;
                    mapping.heading = true;
                    break;
                }
            }
        }
    }
    if (mapping.heading)
        return mapping;
    // With no heading, value f takes column f when the widest row has that many columns. For
    // example, 3 values and 2 columns give {0, 1, -1}.
    const int columns = columnCount(content);
    for (int f = 0; f < fields.size(); ++f)
        mapping.columns[f] = f < columns ? f : -1;
    return mapping;
}

} // namespace ImportColumns
