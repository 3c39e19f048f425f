// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// Timing: every case runs a few times untimed to warm the caches, then is timed again and
// again; the median is what counts.
class Measure {
public:
    struct Plan {
        int warmups = 1;
        int repetitions = 7;
    };

    // A case's run: does the work and returns how long the timed part took, in milliseconds.
    using Run = std::function<double()>;

    // One side of a comparison: the run, and what to do before and after it outside the timing
    // (to put the data back, for instance).
    struct Side {
        Run run;
        std::function<void()> prepare = {};
        std::function<void()> restore = {};
    };

    struct Medians {
        double program = 0;
        double floor = 0;
        double cFloor = 0;  // when a third side was given
    };

    // Medians of the program and of its floor over the plan's repetitions. The two sides take
    // turns, run after run, so that whatever else the machine is doing weighs on both alike.
    static Medians compare(const Plan& plan, const Side& program, const Side& floor);
    // The same with a third side, the C client's floor; the order of the three rotates.
    static Medians compare(const Plan& plan, const Side& program, const Side& floor, const Side& cFloor);

    // Milliseconds taken by `work`.
    static double time(const std::function<void()>& work);

    // Lets the event loop deliver what is pending (a grid's queued row batch, layouts, paints)
    // and, when `painted` is given, goes on until that widget has been painted at least once.
    static void settle(QWidget* painted = nullptr);
};
