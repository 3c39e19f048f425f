// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/cfloor.h"
#include "bench/floors.h"
#include "bench/measure.h"

#include <QWidget>

#include <algorithm>

// What every case needs: the bare-statement runners (through Qt's driver and through the C
// client), the widget the screens hang from (as the main menu is for the program's screens)
// and how many times to repeat.
struct CaseContext {
    Floors floors;
    QWidget* host;
    bool quick;
    const CFloor* cFloor = nullptr;

    // `repetitions` in a full run; a third of them (at least three) in a quick one.
    Measure::Plan plan(int repetitions, int warmups = 1) const
    {
        return Measure::Plan{warmups, quick ? std::max(3, repetitions / 3) | 1 : repetitions};
    }
};
