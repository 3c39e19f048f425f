// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sheettable.h"

#include <QString>

// A list as an Excel workbook (.xlsx) through libxlsxwriter: the rows on a sheet of the list's
// name, its totals (if any) on a second sheet, "Resumen". On each, a bold heading row that stays
// in view, amounts and other numbers as numbers, days as dates shown dd/mm/yyyy, every other
// value as a text cell (a name that begins with "=" is never a formula), and each column as
// wide as its longest value.
class XlsxBook {
public:
    // Writes the workbook to the file whole or not at all. False with the reason in error.
    static bool write(const QString& path, const SheetTable& table, QString* error);

    // The width of a column, in characters: its longest value and a margin, within bounds.
    static double columnWidth(const SheetTable& table, int column);
};
