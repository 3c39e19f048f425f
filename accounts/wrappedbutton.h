#pragma once

#include <QPushButton>

// A button whose caption breaks onto more lines when it is wider than the button, as the tall
// buttons of the account screen expect ("Imprimir Total / Articulos").
class WrappedButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
