// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/spreadsheetfile.h"

#include "exchange/csvtext.h"
#include "exchange/xlsxbook.h"

namespace SpreadsheetFile {

// Only the suffix decides, in any case. A path ending ".xls" or ".ods" gets CSV.
bool isWorkbook(const QString& path)
{
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

bool write(const QString& path, const SheetTable& table, QString* error)
{
    // Both writers replace the file whole or not at all.
    return isWorkbook(path) ? XlsxBook::write(path, table, error) : CsvText::write(path, table, error);
}

} // namespace SpreadsheetFile
