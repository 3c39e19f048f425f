// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system beep, counted so that tests can see that it sounded.
class Beep {
public:
    static void sound();
    static int count();
};
