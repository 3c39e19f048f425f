// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numericlocale.h"

#include <clocale>
#include <cstdio>
#include <cstring>

namespace NumericLocale {

void keepPlain()
{
    std::setlocale(LC_NUMERIC, "C");
}

bool isPlain()
{
    char text[16] = {};
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    return std::strcmp(text, "1.5") == 0;
}

} // namespace NumericLocale
