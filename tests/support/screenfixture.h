// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a test of one screen needs around it: a fresh database, every message box answered and
// recorded, the screen shown as the active window, and its controls found by name. A test class
// takes it as a second base, starts it in init() and stops it in cleanup().

#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"
#include "toolkit/form.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>
#include <utility>

class ScreenFixture {
protected:
    void startFixture()
    {
        db_ = std::make_unique<TestDatabase>();
        boxes_ = std::make_unique<MessageRecorder>();
    }

    // The screen goes first, then the recorder, then the database.
    void stopFixture()
    {
        screen_.reset();
        boxes_.reset();
        db_.reset();
    }

    // Makes the screen, shows it as the active window and lets its list reach the grid.
    template <typename Screen, typename... Args>
    Screen& openScreen(Args&&... args)
    {
        auto screen = std::make_unique<Screen>(std::forward<Args>(args)...);
        Screen& made = *screen;
        screen_ = std::move(screen);
        if (!ScreenDriver::showActive(made))
            qFatal("the screen did not become the active window");
        ScreenDriver::settle();
        return made;
    }

    template <typename Widget>
    Widget* control(const char* name) const
    {
        return ScreenDriver::control<Widget>(screen_.get(), name);
    }
    FlexGrid* grid() const { return control<FlexGrid>("Grid1"); }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    QComboBox* combo(const char* name) const { return control<QComboBox>(name); }
    void press(const char* button) { ScreenDriver::press(screen_.get(), button); }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<MessageRecorder> boxes_;
    std::unique_ptr<Form> screen_;
};
