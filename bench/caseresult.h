// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What one case measured and what it is held to.
struct CaseResult {
    // The limit a case must keep: a multiple of its floor or an absolute time.
    struct Target {
        // TimesCFloor: a multiple of the C client's floor.
        enum class Kind { TimesFloor, TimesCFloor, Milliseconds };
        Kind kind;
        double limit;
    };

    QString name;
    int rows = 0;            // the rows the statement gives (or writes)
    double programMs = 0;    // median on the real screen
    double floorMs = 0;      // median of the bare statements
    std::optional<Target> target;
    QString note;
    double cFloorMs = 0;     // median of the same statements through the C client; 0: not measured

    double ratio() const { return floorMs > 0 ? programMs / floorMs : 0; }
    double cRatio() const { return cFloorMs > 0 ? programMs / cFloorMs : 0; }
    bool met() const;
    QString targetText() const;
};
