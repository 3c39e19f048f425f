// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The statements the measured screens run, for the floors to run bare.
namespace Statements {

// The picker's list searched by name (Combo1 "Apellido"), bound to the prefix and %.
QString customers();
QStringList customerColumns();

// The article screen's list searched by bar code (Combo1 "Código").
QString articles();
QStringList articleColumns();

// The sale screen's lookup of a scanned code.
QString articleByCode();
QStringList articleByCodeColumns();

// A customer's unpaid items, and the columns the account screen lists and the payment reads.
QString unpaidItems();
QStringList unpaidListColumns();
QStringList unpaidPaymentColumns();

// A payment marks one item paid; a saved sale stores one line.
QString payItem();
QString saleLine();

} // namespace Statements
