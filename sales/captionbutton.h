#pragma once

#include <QPushButton>

// A push button whose caption wraps onto further lines when it is wider than the button, as
// the sale screen's tall buttons show their long captions.
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
