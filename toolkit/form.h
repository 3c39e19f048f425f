// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

// How a screen's window looks: client size and position in twips, its background picture,
// and whether it has a title bar.
struct FormLayout {
    int widthTwips = 0;
    int heightTwips = 0;
    std::optional<QPoint> positionTwips;  // from the design area's top left; none: centred on the screen
    QString background;                   // a resource path, drawn at the top left at the screens' scale
    bool titleBar = false;
};

// The base of every screen: a fixed-size window over its background picture. A screen ends by
// unloading itself; it may name the screen that comes next, which the screen loop then shows.
// Whoever made a screen owns it (the screen loop, a test); the window it was opened over, if
// any, only keeps it on top.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(const FormLayout& layout, QWidget* over = nullptr);
    ~Form() override;

    // Hides the window and ends its modal loop.
    void unload();

    // Unloads this screen; the loop that showed it shows the next one.
    void handOver(std::unique_ptr<Form> next);
    std::unique_ptr<Form> takeNext();

    // Screens are left through their own buttons only: Esc does not close them.
    void reject() override;

    // The window this screen was opened over; the next screen opens over it too.
    QWidget* over() const { return over_; }

    // Places a child at a rectangle given in twips and names it for lookup. Public, so that a
    // part shared by several screens builds its controls on the screen it belongs to.
    template <typename Widget>
    Widget* add(const QString& name, int left, int top, int width, int height)
    {
        auto* widget = new Widget(this);
        place(widget, name, left, top, width, height);
        return widget;
    }

    QLabel* addLabel(const QString& name, const QString& text, int left, int top, int width, int height,
                     const QFont& font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop,
                     const QColor& colour = Qt::white);
    QPushButton* addButton(const QString& name, const QString& caption, int left, int top, int width,
                           int height, const QFont& font);

    void place(QWidget* widget, const QString& name, int left, int top, int width, int height);

protected:
    // The window may fill a screen of other proportions than the design's: the design area (the
    // picture and every control) stands centred in it, the picture's ground all around.
    void centreDesignWhenLarger();
    // The same, shown maximised.
    void maximiseCentred();

    // Where the design area's top left stands in the window.
    QPoint designOrigin() const { return origin_; }

    // The keyboard order of the controls, lowest tab index first.
    void setTabOrderOf(std::initializer_list<QWidget*> widgets);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> over_;
    QString backgroundPath_;
    // Made for the device pixel ratio of the screen the window was last painted on.
    QPixmap background_;
    qreal backgroundRatio_ = 0;
    bool centred_ = false;
    QPoint origin_;
    // The picture with its ground, made for the window's size.
    QPixmap ground_;
    std::unique_ptr<Form> next_;
};
