// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// The three ways the program writes a day.
namespace DateText {

// The day of a sale as stored: 2005-03-07.
QString saleDate(const QDate& day);

// The day of a payment as written and searched: 2005-3-7.
QString paymentDate(const QDate& day);

// The short date shown on screens and in listings: 07/03/2005. A day the database holds as
// '0000-00-00' shows as its stored text, NULL as nothing.
QString shortDate(const QVariant& day);

} // namespace DateText
