// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// An invisible area over a picture that reacts to clicks. It shows the hand cursor from the
// first time the mouse moves over it (MousePointer 99, the custom cursor) and keeps it.
class HotZone : public QWidget {
    Q_OBJECT
public:
    static constexpr int customPointer = 99;

    explicit HotZone(QWidget* parent = nullptr);

    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);

Q_SIGNALS:
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int mousePointer_ = 0;
    bool pressed_ = false;
};
