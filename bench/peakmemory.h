// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Peak resident memory (VmHWM) of the picker holding every customer. Measured in a process of
// its own, so that seeding and the other cases do not count.
class PeakMemory {
public:
    struct Reading {
        qint64 beforeKb = 0;  // the program connected, no screen yet
        qint64 peakKb = 0;    // after the picker listed every customer
        int rows = 0;
    };

    // Runs the child process (this program with --peak-memory) and reads its answer.
    static Reading measure(const QStringList& childArguments);

    // The child's part: opens the picker, then prints the figures. Returns the exit status.
    static int runChild();

    static qint64 ownPeakKb();
};
