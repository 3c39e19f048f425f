#pragma once

// The pictures and the schema are compiled into a static library, so their registration has to
// be pulled in explicitly before the first use.
namespace Resources {
void load();
}
