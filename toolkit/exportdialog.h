// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The save dialog of every export: the program's own dialog (the same on every desktop), with
// a choice between an Excel workbook and Spanish CSV, proposing the given file (a workbook).
// The suffix follows the type chosen when the name has none.
namespace ExportDialog {

// The file chosen, or nothing when the operator cancelled.
QString ask(QWidget* over, const QString& proposedPath);

QString workbookFilter();
QString csvFilter();

} // namespace ExportDialog
