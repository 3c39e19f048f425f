// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/form.h"

#include "toolkit/captionbutton.h"
#include "toolkit/designarea.h"
#include "toolkit/guide.h"
#include "toolkit/keepinview.h"
#include "toolkit/pictureground.h"
#include "toolkit/pictures.h"
#include "toolkit/screenscale.h"
#include "toolkit/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

Form::Form(const FormLayout& layout, QWidget* over)
    : QDialog(nullptr), over_(over), backgroundPath_(layout.background)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    if (!layout.titleBar)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    setWindowFlags(flags);
    setWindowTitle(QString());
    KeepInView::watch(this);
    // F1 on any screen opens the operator's guide at the screen's own page, named as its class.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { Guide::show(this, QString::fromLatin1(metaObject()->className())); });
    setFixedSize(Twips::toPixels(layout.widthTwips), Twips::toPixels(layout.heightTwips));
    setAutoFillBackground(false);
    // The background picture paints the window's ground itself: the window is not filled with
    // its colour first, only what the picture leaves uncovered is (see paintEvent).
    if (!backgroundPath_.isEmpty())
        setAttribute(Qt::WA_OpaquePaintEvent);
    // Placed before it is first shown: the window manager maps it there, and the drop-down lists
    // and messages opened over it find it where it is. A window moved after it is mapped is
    // known at its old place until the window manager reports the move.
    if (layout.positionTwips) {
        move(DesignArea::originOn(QGuiApplication::primaryScreen())
             + QPoint(Twips::toPixels(layout.positionTwips->x()), Twips::toPixels(layout.positionTwips->y())));
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

Form::~Form() = default;

void Form::unload()
{
    hide();
    done(QDialog::Accepted);
}

void Form::handOver(std::unique_ptr<Form> next)
{
    next_ = std::move(next);
    unload();
}

std::unique_ptr<Form> Form::takeNext()
{
    return std::move(next_);
}

void Form::reject()
{
}

QLabel* Form::addLabel(const QString& name, const QString& text, int left, int top, int width, int height,
                       const QFont& font, Qt::Alignment alignment, const QColor& colour)
{
    auto* label = add<QLabel>(name, left, top, width, height);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    label->setWordWrap(false);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QPushButton* Form::addButton(const QString& name, const QString& caption, int left, int top, int width,
                             int height, const QFont& font)
{
    auto* button = new CaptionButton(caption, this);
    place(button, name, left, top, width, height);
    button->setFont(font);
    return button;
}

void Form::place(QWidget* widget, const QString& name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(Twips::rect(left, top, width, height));
}

void Form::setTabOrderOf(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void Form::centreDesignWhenLarger()
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    centred_ = true;
}

void Form::maximiseCentred()
{
    centreDesignWhenLarger();
    setWindowState(Qt::WindowMaximized);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!centred_)
        return;
    ground_ = QPixmap();
    const QPoint origin = DesignArea::originIn(size());
    const QPoint shift = origin - origin_;
    if (shift.isNull())
        return;
    origin_ = origin;
    // Every control keeps its place on the picture.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->move(child->pos() + shift);
}

void Form::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (backgroundPath_.isEmpty())
        return;
    if (backgroundRatio_ != devicePixelRatioF()) {
        backgroundRatio_ = devicePixelRatioF();
        background_ = Pictures::scaled(backgroundPath_, ScreenScale::factor(), backgroundRatio_);
    }
    QPainter painter(this);
    if (centred_ && !background_.isNull()) {
        if (ground_.isNull() || ground_.deviceIndependentSize().toSize() != size()
            || ground_.devicePixelRatio() != backgroundRatio_)
            ground_ = PictureGround::extended(background_, size(), origin_,
                                              ScreenScale::pixels(PictureGround::stripDesignPixels));
        painter.drawPixmap(0, 0, ground_);
        return;
    }
    const QRect pictured(QPoint(0, 0), background_.isNull() ? QSize() : background_.deviceIndependentSize().toSize());
    for (const QRect& uncovered : event->region() - pictured)
        painter.fillRect(uncovered, palette().window());
    if (!background_.isNull())
        painter.drawPixmap(0, 0, background_);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Kept above the window it was opened over, as a dialog of that window would be.
    if (over_ && windowHandle() && over_->window()->windowHandle())
        windowHandle()->setTransientParent(over_->window()->windowHandle());
}
