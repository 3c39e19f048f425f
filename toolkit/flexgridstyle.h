// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QProxyStyle>

// The desktop style as a grid uses it, with the two things a grid sets for itself: the colour
// of its lines and a narrow margin beside a cell's text, so that the columns as laid out show
// their values whole.
class FlexGridStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The blank left on either side of a cell's text, in pixels.
    static constexpr int textMargin = 1;

    explicit FlexGridStyle(QObject* parent);

    void setGridColour(const QColor& colour) { gridColour_ = colour; }
    QColor gridColour() const { return gridColour_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    QColor gridColour_;
};
