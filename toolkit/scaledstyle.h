// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The application's style with the sizes that go with the text made larger by the screens'
// scale: scroll bars, icons (message boxes among them), check marks, and the margins and
// spacing of laid-out boxes. Lines and frames keep their width.
class ScaledStyle : public QProxyStyle {
    Q_OBJECT
public:
    ScaledStyle(const QString& baseStyle, double scale);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    static bool grows(PixelMetric metric);

private:
    double scale_;
};
