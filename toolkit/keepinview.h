// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// Keeps a window of the program from staying minimised. The screens have no title bar and the
// counter's PC often no task bar: a window manager that minimises a message box together with
// the windows it stands over (openbox does) would leave a black screen and nothing to click.
// A watched window minimised by anyone comes back at once, as it was.
class KeepInView : public QObject {
    Q_OBJECT
public:
    // Watches the window for as long as it lives.
    static void watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
