// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The dialog that chooses a file to import: the program's own dialog, the same on every
// desktop, showing CSV and text files first.
namespace OpenFileDialog {

// The file chosen, or nothing when the operator cancelled.
QString ask(QWidget* over, const QString& title);

} // namespace OpenFileDialog
