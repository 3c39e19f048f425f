// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands the navigator the makers of every screen. The shell is the one layer that knows all
// the screens; the screens and the menu ask the navigator for one another.
class ScreenMakers {
public:
    static void install();
};
