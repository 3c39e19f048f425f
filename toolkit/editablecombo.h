// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QStringList>

class QFont;

// A drop-down box whose text can also be typed, as the list screens use them: the list offers
// its items, a typed text stays as typed (it is neither completed nor added to the list), and
// only choosing an item from the list counts as a choice.
// The box is given its font as it is made. Set afterwards, the font would make Qt build the
// drop-down list at once to hand it on, as making the box editable the usual way would: that
// was a good part of the time a list screen takes to appear. Here the list is built when it
// is first opened, and takes the box's font then.
class EditableCombo : public QComboBox {
public:
    EditableCombo(const QFont& font, const QStringList& items, const QString& text, QWidget* parent);

    void showPopup() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool making_ = true;
};
