// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sheettable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Lists written for a spreadsheet in Spanish: UTF-8 behind a byte-order mark (so that the
// accents are read right when the file is simply opened), fields separated by ";", a heading
// row first, one line per row ending in CR LF, amounts with a decimal comma and days as
// dd/mm/yyyy, so that a spreadsheet with a Spanish locale takes them as numbers and dates. A
// field holding ";", a quote or a line break stands between quotes, its quotes doubled. The
// list's totals ("Resumen": Concepto, Cantidad, Importe) follow after an empty line, in the
// columns right of the rows' own.
class CsvText {
public:
    static QString field(const QString& text);
    static QString line(const QStringList& fields);
    // A cell as the column's kind writes it: "47.55" as "47,55" in an amount or number column, an ISO day
    // as 07/03/2026 in a date column; anything else as it is.
    static QString cell(const QString& value, SheetColumn::Kind kind);
    static QByteArray document(const SheetTable& table);

    // Writes the document to the file whole or not at all. False with the reason in error.
    static bool write(const QString& path, const SheetTable& table, QString* error);
};
