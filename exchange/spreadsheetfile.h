// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sheettable.h"

#include <QString>

// A list saved for a spreadsheet, in the form the file's name asks for: an Excel workbook for
// ".xlsx", Spanish CSV for anything else.
namespace SpreadsheetFile {

bool isWorkbook(const QString& path);

// Writes the file whole or not at all. False with the reason in error.
bool write(const QString& path, const SheetTable& table, QString* error);

} // namespace SpreadsheetFile
