// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numericlocale.h"

#include <clocale>
#include <cstring>

namespace NumericLocale {

void keepPlain()
{
    std::setlocale(LC_NUMERIC, "C");
}

bool isPlain()
{
    // What the C library's number formatting would put between the units and the decimals.
    return std::strcmp(std::localeconv()->decimal_point, ".") == 0;
}

} // namespace NumericLocale
