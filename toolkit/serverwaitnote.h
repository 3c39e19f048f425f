// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/serverwait.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// What the till does while a call to the database server goes on: its windows are drawn, and
// after a moment a note over the window in front says that it waits for the server and for how
// long. Nothing the operator does meanwhile is taken: keys, clicks and closing a window are
// dropped, so no second press and no half-finished screen follows a slow network; timers wait
// until the call ends. Made once by the program; while it lives it is the calls' watcher.
class ServerWaitNote : public QObject, public ServerWait::Watcher {
    Q_OBJECT
public:
    explicit ServerWaitNote(QObject* parent = nullptr);
    ~ServerWaitNote() override;
    ServerWaitNote(const ServerWaitNote&) = delete;
    ServerWaitNote& operator=(const ServerWaitNote&) = delete;

    void waiting(std::chrono::milliseconds soFar) override;
    void ended() override;

    // The note's text after so many whole seconds.
    static QString text(int seconds);

    // A call shorter than this shows nothing.
    static constexpr std::chrono::milliseconds showAfter{400};
    // The note's object name.
    static const QString noteName;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNote(int seconds);
    static QWidget* windowInFront();

    bool holding_ = false;
    QPointer<QLabel> note_;
    int secondsShown_ = -1;
};
