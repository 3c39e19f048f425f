// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

// The screens name Windows fonts. Where they are missing, Tahoma and MS Sans Serif come from
// the Wine fonts and Verdana falls back to DejaVu Sans, so that every machine looks alike.
class Fonts {
public:
    // Registers the fallbacks; call once after the application object exists.
    static void install();

    // Screen fonts: the design's size times the scale the screens are drawn at; on a scaled
    // screen a family with fixed sizes only gives way to Tahoma.
    static QFont verdana(double points, bool bold = false);
    static QFont tahoma(double points, bool bold = false);
    static QFont msSansSerif(double points, bool bold = false);
    static QFont named(const QString& family, double points, bool bold = false);
    // A font for paper: the size as given, whatever the screens' scale.
    static QFont printed(const QString& family, double points, bool bold = false);

    // How wide Verdana's blank is at the font's size, in pixels, whatever font stands in for it.
    static qreal verdanaBlank(const QFont& font);
};
