// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

// The message box the program shows: wide enough for its title beside the window manager's
// buttons, with no minimise or maximise button, and centred over the window it belongs to
// before it is first mapped, never moved after.
class MessageBox : public QMessageBox {
    Q_OBJECT
public:
    MessageBox(Icon icon, const QString& title, const QString& text, QWidget* over);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scaleIcon(Icon icon);
};
