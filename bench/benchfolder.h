// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's settings and its private server's data live below a folder of the benchmark's,
// so that the operator's own data is never touched.
namespace BenchFolder {
// Points the program's settings and data (and so its private server) below `folder`.
void use(const QString& folder);
}
