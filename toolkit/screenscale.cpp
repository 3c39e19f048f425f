// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/screenscale.h"

#include "toolkit/scaledstyle.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QStyle>

#include <cmath>

namespace {

// The scale apply() last set. factor() and pixels() read it, and apply() divides by it to undo the
// font scale set before.
double current = 1.0;

// For example, a 1920 x 1080 screen gives 2.4 across and 1.8 down, so 1.8. A 1024 x 768 screen
// gives 1.28. A 640 x 480 screen gives 0.8, which is raised to 1.
double fitting(QSize screenSize)
{
    // A screen with no area is treated as the design size.
    if (screenSize.width() <= 0 || screenSize.height() <= 0)
        return 1.0;
    const double across = double(screenSize.width()) / ScreenScale::designArea.width();
    const double down = double(screenSize.height()) / ScreenScale::designArea.height();
    // Two decimals, rounded down so that the scaled design still fits; a small screen keeps
    // the design size rather than shrinking the texts below it.
    const double scale = std::floor(std::min(across, down) * 100.0 + 1e-9) / 100.0;
    // The 1e-9 keeps a product that floating point leaves just under a whole hundredth, such as
    // 1.28 times 100, from flooring to the hundredth below.
    return std::max(1.0, scale);
}

} // namespace

double ScreenScale::choose(const QString& setting, QSize screenSize)
{
    const QString text = setting.trimmed();
    // Blanks around the setting are ignored, and auto matches in any letter case.
    if (text.isEmpty() || text.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0)
        return fitting(screenSize);
    bool number = false;
    const double typed = text.toDouble(&number);
    // Not a number, NaN, infinity, or a value outside smallest..largest (0.2 or 8, say) falls back
    // to fitting the screen; 1.5 is returned as typed.
    if (!number || !std::isfinite(typed) || typed < smallest || typed > largest)
        return fitting(screenSize);
    return typed;
}

double ScreenScale::forScreen(const QString& setting, const QScreen* screen)
{
    // With no screen, the design area itself is measured, which fitting turns into 1.
    return choose(setting, screen ? screen->geometry().size() : designArea);
}

double ScreenScale::factor()
{
    return current;
}

void ScreenScale::apply(double scale)
{
    if (scale == current)
        return;
    // For example, a 9 pt font with current at 1 and scale 1.5 becomes 13.5 pt. A font sized in
    // pixels rather than points is scaled through its pixel size instead.
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale / current);
    else
        font.setPixelSize(qRound(font.pixelSize() * scale / current));
    current = scale;
    QApplication::setFont(font);
    // At 1 the application keeps its own style. Any other scale wraps the current style's name in
    // a ScaledStyle, and QApplication takes ownership of it.
    if (scale != 1.0)
        QApplication::setStyle(new ScaledStyle(QApplication::style()->name(), scale));
}

int ScreenScale::pixels(double designPixels)
{
    // At design size the length is only rounded: 12.5 gives 13, since qRound rounds halves away
    // from zero.
    if (current == 1.0)
        return qRound(designPixels);
    return qRound(designPixels * current);
}
