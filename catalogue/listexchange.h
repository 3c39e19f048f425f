// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/importdialog.h"
#include "core/sheettable.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The import and export of a whole list from its screen: a file read and previewed before
// anything is written, and the list saved as a workbook or CSV. Failures are told to the
// operator over the given screen.
namespace ListExchange {

// Reads the file and opens the import's preview. True when the import wrote its records.
bool importFrom(QWidget* over, ImportJob& job, const QString& path, ImportDialog::Choice choice,
                const QStringList& groups = {});

// Reads the list from the database and writes it to the file. False when it was not written.
bool exportTo(QWidget* over, const std::function<SheetTable()>& list, const QString& path);

} // namespace ListExchange
