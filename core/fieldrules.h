// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// The rules every typed value keeps, wherever it comes from: no control character (a tab, a
// line break, any other C0 or C1 character, a Unicode line or paragraph break), and no more
// characters than its column holds.
namespace FieldRules {

bool isControl(QChar c);
bool hasControl(const QString& text);

// Why the value cannot be stored under that name, or nothing when it can. maxLength 0: no
// limit of its own.
QString refusal(const QString& name, const QString& value, int maxLength);

} // namespace FieldRules
