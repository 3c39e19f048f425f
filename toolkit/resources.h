// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures are compiled into a static library, so their registration has to
// be pulled in explicitly before the first use.
namespace Resources {
void load();
}
