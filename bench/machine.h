// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The machine the figures were taken on, as the kernel describes it.
class Machine {
public:
    static QString cpuModel();
    static int cores();
    static qint64 memoryKb();
    // One line: CPU model, cores and memory.
    static QString description();
};
