// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fieldrules.h"

#include <algorithm>

namespace FieldRules {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    // Below 0x20 are the C0 controls (tab, line feed), 0x7f to 0x9f are DEL and the C1 controls,
    // and 0x2028 and 0x2029 are the Unicode line and paragraph separators.
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

bool hasControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

QString refusal(const QString& name, const QString& value, int maxLength)
{
    // Control characters are checked before length, so a value with both faults reports only the
    // first; an empty result means the value is accepted.
    if (hasControl(value))
        return QStringLiteral("\"%1\" tiene caracteres de control (saltos de línea, tabuladores)").arg(name);
    if (maxLength > 0 && value.size() > maxLength)
        return QStringLiteral("\"%1\" tiene más de %2 caracteres").arg(name).arg(maxLength);
    return {};
}

} // namespace FieldRules
