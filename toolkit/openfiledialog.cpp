// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/openfiledialog.h"

#include "exchange/exportplace.h"

#include <QFileDialog>

namespace OpenFileDialog {

QString ask(QWidget* over, const QString& title)
{
    // The dialog opens in the folder ExportPlace::folder() gives.
    QFileDialog dialog(over, title, ExportPlace::folder());
    dialog.setObjectName(QStringLiteral("abrir"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only one file, and only one that already exists, can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Planillas CSV (*.csv *.txt)"), QStringLiteral("Todos los archivos (*)")});
    // Cancel, or no file chosen, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace OpenFileDialog
