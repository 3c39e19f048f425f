// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Where an exported list is proposed to go: a file named after the list and its day,
// deudores-2026-03-07.xlsx, in the user's documents folder, or the home folder where there is none.
namespace ExportPlace {

QString folder();
QString fileName(const QString& list, const QDate& day, const QString& suffix = QStringLiteral("xlsx"));
QString proposedPath(const QString& list, const QDate& day, const QString& suffix = QStringLiteral("xlsx"));

} // namespace ExportPlace
