// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/exportdialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace ExportDialog {

QString workbookFilter()
{
    return QStringLiteral("Libro de Excel (*.xlsx)");
}

QString csvFilter()
{
    return QStringLiteral("CSV separado por punto y coma (*.csv)");
}

QString ask(QWidget* over, const QString& proposedPath)
{
    // The proposed path is split: its folder is where the dialog opens, and its file name is
    // preselected.
    const QFileInfo proposed(proposedPath);
    QFileDialog dialog(over, QStringLiteral("Exportar"), proposed.path());
    dialog.setObjectName(QStringLiteral("exportar"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({workbookFilter(), csvFilter()});
    dialog.selectNameFilter(workbookFilter());
    // The suffix is added to a name typed without one; it starts as xlsx to match the preselected
    // workbook filter.
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // Choosing the CSV filter switches the suffix to csv, and any other filter back to xlsx; the
    // comparison is by exact text, so both sides come from csvFilter().
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == csvFilter() ? QStringLiteral("csv") : QStringLiteral("xlsx"));
    });
    dialog.selectFile(proposed.fileName());
    // Cancelling, or accepting with no file, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace ExportDialog
