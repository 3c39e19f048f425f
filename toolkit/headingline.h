// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The line of column headings above a list: one text whose runs of blanks place each title over
// its column. The blanks were counted for Verdana, so every blank is drawn as wide as Verdana's,
// whatever font stands in for it; the words are drawn in the label's font, white on the
// screen's picture.
class HeadingLine : public QLabel {
    Q_OBJECT
public:
    explicit HeadingLine(QWidget* parent = nullptr);

    // Where each character of the text starts, in pixels from the left of the label.
    qreal offsetOf(qsizetype position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
