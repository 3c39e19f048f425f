// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class Form;

// Shows a screen modally, then each screen it hands over to, one after the other, so that
// going back and forth between screens never nests modal loops.
class ScreenLoop {
public:
    static void run(std::unique_ptr<Form> first);
};
