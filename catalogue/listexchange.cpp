// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/listexchange.h"

#include "exchange/csvreader.h"
#include "exchange/spreadsheetfile.h"
#include "toolkit/errorreport.h"
#include "toolkit/msgbox.h"

namespace ListExchange {

// The file is read whole before the preview opens. A read failure is shown over the given widget
// and returns false without building the dialog. Otherwise the result is whether the dialog ended
// Accepted.
bool importFrom(QWidget* over, ImportJob& job, const QString& path, ImportDialog::Choice choice,
                const QStringList& groups)
{
    CsvContent content;
    QString error;
    if (!CsvReader::readFile(path, content, &error)) {
        MsgBox::show(QStringLiteral("No se pudo leer el archivo ") + path + QStringLiteral(": ") + error, MsgBox::Critical,
                     {}, over);
        return false;
    }
    ImportDialog dialog(job, content, path, choice, groups, over);
    return dialog.exec() == QDialog::Accepted;
}

bool exportTo(QWidget* over, const std::function<SheetTable()>& list, const QString& path)
{
    SheetTable table;
    // The table is built inside ErrorReport::guard. When the guard returns false, nothing is
    // written and false is returned.
    if (!ErrorReport::guard([&] { table = list(); }, over))
        return false;
    QString error;
    if (SpreadsheetFile::write(path, table, &error))
        return true;
    MsgBox::show(QStringLiteral("No se pudo guardar el archivo ") + path + QStringLiteral(": ") + error, MsgBox::Critical, {},
                 over);
    return false;
}

} // namespace ListExchange
