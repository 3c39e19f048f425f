// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/xlsxbook.h"

#include "core/numericlocale.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Lets every early return close the workbook. Because close also writes the draft, a failed export
// still produces a file, but only inside the scratch folder, which is removed with it.
struct WorkbookCloser {
    void operator()(lxw_workbook* book) const { workbook_close(book); }
};

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString libraryError(lxw_error code)
{
    return QString::fromUtf8(lxw_strerror(code));
}

// Writes one cell as its column's kind; a value that does not read as that kind is text.
lxw_error writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& value,
                    SheetColumn::Kind kind, lxw_format* amount, lxw_format* date)
{
    // An empty value leaves the cell blank instead of writing an empty string.
    if (value.isEmpty())
        return LXW_NO_ERROR;
    switch (kind) {
    case SheetColumn::Kind::Whole:
    case SheetColumn::Kind::Number:
    case SheetColumn::Kind::Amount: {
        bool number = false;
        const double figure = value.toDouble(&number);
        if (number && std::isfinite(figure))
            return worksheet_write_number(sheet, row, column, figure, kind == SheetColumn::Kind::Amount ? amount : nullptr);
        break;
    }
    case SheetColumn::Kind::Date: {
        const QDate day = QDate::fromString(value, Qt::ISODate);
        // Spreadsheets count days from 1900 on.
        if (day.isValid() && day.year() >= 1900) {
            // The time is zero, so the cell holds just the day.
            lxw_datetime when{day.year(), day.month(), day.day(), 0, 0, 0.0};
            return worksheet_write_datetime(sheet, row, column, &when, date);
        }
        break;
    }
    case SheetColumn::Kind::Text:
        break;
    }
    // Text columns and values that do not read as their column's kind end up here, written without
    // a format.
    return worksheet_write_string(sheet, row, column, value.toUtf8().constData(), nullptr);
}

struct Formats {
    lxw_format* bold;
    lxw_format* amount;
    lxw_format* date;
};

// One sheet of the table's name: the bold heading row kept in view, then the rows.
bool writeSheet(lxw_workbook* book, const SheetTable& table, const Formats& formats, QString* error)
{
    // Spreadsheets limit sheet names to 31 characters, and left counts UTF-16 units. An empty name
    // lets the library choose its own default.
    const QByteArray sheetName = table.name.left(31).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!sheet)
        return fail(error, QStringLiteral("no se pudo crear la hoja"));

    lxw_error written = LXW_NO_ERROR;
    // The headings go in row 0, bold. Each loop stops at the first error, and that error is the
    // one reported.
    for (int column = 0; column < table.columns.size() && written == LXW_NO_ERROR; ++column) {
        written = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column),
                                         table.columns.at(column).heading.toUtf8().constData(), formats.bold);
        if (written == LXW_NO_ERROR)
            written = worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                           XlsxBook::columnWidth(table, column), nullptr);
    }
    // Data rows start at row 1, below the headings. Cells past the declared columns are written as
    // text.
    for (qsizetype r = 0; r < table.rows.size() && written == LXW_NO_ERROR; ++r) {
        const QStringList& row = table.rows.at(r);
        for (qsizetype c = 0; c < row.size() && written == LXW_NO_ERROR; ++c) {
            const SheetColumn::Kind kind = c < table.columns.size() ? table.columns.at(c).kind : SheetColumn::Kind::Text;
            written = writeCell(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), row.at(c), kind,
                                formats.amount, formats.date);
        }
    }
    if (written != LXW_NO_ERROR)
        return fail(error, libraryError(written));
    // Freezing at row 1, column 0 keeps the heading row in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);
    return true;
}

} // namespace

// The width comes from the longest text, in characters. For example, an Amount column headed
// "Importe" (7) whose longest value is "1234.50" (7) gets 7 + 3 = 10, plus 2 makes 12. The result
// always lies between 6 and 60.
double XlsxBook::columnWidth(const SheetTable& table, int column)
{
    qsizetype widest = table.columns.at(column).heading.size();
    for (const QStringList& row : table.rows) {
        if (column < row.size())
            widest = std::max(widest, row.at(column).size());
    }
    // Dates and amounts show wider than their stored text (07/03/2026, 1.234,50).
    const SheetColumn::Kind kind = table.columns.at(column).kind;
    if (kind == SheetColumn::Kind::Date)
        widest = std::max<qsizetype>(widest, 10);
    if (kind == SheetColumn::Kind::Amount)
        widest += 3;
    return std::clamp<double>(static_cast<double>(widest) + 2, 6, 60);
}

bool XlsxBook::write(const QString& path, const SheetTable& table, QString* error)
{
    // The library writes a file by name; it is made in a folder of its own and then copied into
    // place whole, so that a failure leaves the old file as it was.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(error, scratch.errorString());
    const QString draft = scratch.filePath(QStringLiteral("libro.xlsx"));
    const QByteArray draftName = QFile::encodeName(draft);
    const QByteArray scratchName = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    // The library's own temporary files also go into the scratch folder. scratchName lives until
    // the function returns, so the pointer stays valid for the library's use.
    options.tmpdir = const_cast<char*>(scratchName.constData());
    std::unique_ptr<lxw_workbook, WorkbookCloser> book(workbook_new_opt(draftName.constData(), &options));
    if (!book)
        return fail(error, QStringLiteral("no se pudo crear el libro"));

    lxw_format* bold = workbook_add_format(book.get());
    format_set_bold(bold);
    lxw_format* amount = workbook_add_format(book.get());
    format_set_num_format(amount, "#,##0.00");
    lxw_format* date = workbook_add_format(book.get());
    format_set_num_format(date, "dd/mm/yyyy");
    // The three formats are checked together, after all of them are made.
    if (!bold || !amount || !date)
        return fail(error, QStringLiteral("no se pudo crear la hoja"));
    const Formats formats{bold, amount, date};

    // The library writes every number with the C library's printf: with a decimal comma the
    // workbook would hold "1,5", which a spreadsheet reads as 1 or as text.
    NumericLocale::keepPlain();
    QString why;
    if (!writeSheet(book.get(), table, formats, &why))
        return fail(error, why);
    // The summary becomes a second sheet, only when the table has totals.
    if (!table.totals.isEmpty() && !writeSheet(book.get(), table.summary(), formats, &why))
        return fail(error, why);
    // The book is released first so the closer does not close it a second time. Only this call's
    // result shows whether the draft was written.
    const lxw_error closed = workbook_close(book.release());
    if (closed != LXW_NO_ERROR)
        return fail(error, libraryError(closed));

    // The finished draft is read back whole, and QSaveFile replaces the target only if commit
    // succeeds. The scratch folder and the draft are removed when scratch goes out of scope.
    QFile made(draft);
    if (!made.open(QIODevice::ReadOnly))
        return fail(error, made.errorString());
    const QByteArray bytes = made.readAll();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, file.errorString());
    return true;
}
