// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/messagebox.h"

#include "toolkit/keepinview.h"
#include "toolkit/screenscale.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStyle>

namespace {

// Beside the title the window manager puts the box's icon and its close button.
constexpr int titleBarButtons = 100;

QStyle::StandardPixmap styleIcon(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::Warning:
        return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text, QWidget* over)
    : QMessageBox(icon, title, text, QMessageBox::NoButton, over)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    KeepInView::watch(this);
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    QFont bold = titleFont;
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(title) + ScreenScale::pixels(titleBarButtons);
    if (!ScreenScale::isDesignSize() && icon != NoIcon)
        scaleIcon(icon);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

void MessageBox::scaleIcon(Icon icon)
{
    // The style's icon at the scaled size where the icon theme has it; otherwise the design's
    // icon enlarged, rather than left small beside the larger text.
    const QPixmap design = iconPixmap();
    const QSize wanted = (design.deviceIndependentSize() * ScreenScale::factor()).toSize();
    const qreal ratio = devicePixelRatio();
    QPixmap drawn = style()->standardIcon(styleIcon(icon), nullptr, this).pixmap(wanted, ratio);
    if (drawn.deviceIndependentSize().toSize() != wanted) {
        drawn = design.scaled(wanted * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        drawn.setDevicePixelRatio(ratio);
    }
    setIconPixmap(drawn);
}

void MessageBox::showEvent(QShowEvent* event)
{
    // The box takes its final size here; only then can it be centred.
    QMessageBox::showEvent(event);
    if (event->spontaneous())
        return;
    QRect area;
    if (const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr)
        area = QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}
