// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

// How a value taken straight from the database is printed, as opposed to a text.
namespace PrintValue {

// A number: plain decimal text with a blank in front when it is not negative (the place of
// the minus sign) and one blank after it: " 12.5 ", "-3 ". NULL prints nothing.
QString number(const QVariant& value);

// A date in the short date format dd/mm/yyyy.
QString date(const QVariant& value);

} // namespace PrintValue
