// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

class QScreen;

// How much larger than their 800 x 600 design the screens are drawn. The setting
// `pantalla/escala` is `auto` (the largest scale at which the design area fits the screen,
// never below 1) or a number. Screen sizes are Qt's own pixels: a screen that already reports
// a device pixel ratio has been divided by it, so that ratio is never applied twice.
class ScreenScale {
public:
    static constexpr QSize designArea{800, 600};
    // A typed number outside these bounds is taken as `auto`.
    static constexpr double smallest = 0.5;
    static constexpr double largest = 6.0;

    // The scale for a screen of this size under the setting's text.
    static double choose(const QString& setting, QSize screenSize);
    // The scale for the screen the menu opens on (the primary screen); 1 without a screen.
    static double forScreen(const QString& setting, const QScreen* screen);

    // The scale every screen is drawn at; 1 until the program sets another.
    static double factor();
    static bool isDesignSize() { return factor() == 1.0; }
    // Sets the scale and makes the application's default font and the style's sizes that go
    // with the text larger by it. Call once, before the first window is made.
    static void apply(double scale);

    // A length of the design multiplied by the scale, rounded to whole pixels.
    static int pixels(double designPixels);
};
