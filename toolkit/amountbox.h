// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLineEdit>

// A box for an amount: right-aligned and in large type. An amount wider than the box is shown
// whole in a smaller size of the same font, never with its leading digits cut off; the box
// keeps its size.
class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountBox(QWidget* parent = nullptr);

    // The font the box shows an amount in whenever it fits.
    void setDesignFont(const QFont& font);
    QFont designFont() const { return designFont_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();
    int room() const;

    QFont designFont_;
};
