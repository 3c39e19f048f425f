// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/screenloop.h"

#include "toolkit/form.h"

void ScreenLoop::run(std::unique_ptr<Form> first)
{
    std::unique_ptr<Form> screen = std::move(first);
    while (screen) {
        screen->exec();
        std::unique_ptr<Form> next = screen->takeNext();
        // The finished screen is destroyed before the next one runs, so only one Form lives at a
        // time; next was already taken out of it.
        screen.reset();
        screen = std::move(next);
    }
}
