// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private X server (Xvfb, on a display number it finds free) with a window manager (openbox)
// on it, for the tests of what only a real X server with a window manager shows: where windows
// and pop-ups really land. It stops the two programs it started, and no other.

#include <QProcess>
#include <QRect>
#include <QString>

#include <optional>

class XSession {
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server and the window manager; false, with the reason, when it cannot.
    bool start();
    QString display() const { return display_; }
    QString reason() const { return reason_; }

    // Where the X server has a window, frame excluded, in screen pixels.
    std::optional<QRect> geometryOf(quintptr window) const;

private:
    bool windowManagerRunning() const;

    QProcess server_;
    QProcess windowManager_;
    QString display_;
    QString reason_;
};
