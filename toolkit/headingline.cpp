// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/headingline.h"

#include "toolkit/fonts.h"

#include <QPainter>

HeadingLine::HeadingLine(QWidget* parent)
    : QLabel(parent)
{
    // Plain text on one line: the positions offsetOf counts run along the whole text as a single
    // line.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Translucent and not filled, so the screen's picture shows between the white words.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}

// Sums the text's runs before `position`. A run of n blanks adds n of Verdana's blanks; any other
// run adds its width in the label's font. For "Code   Name", offsetOf(7) is the contents' left
// edge plus the width of "Code" plus three blanks.
qreal HeadingLine::offsetOf(qsizetype position) const
{
    const QString line = text().left(position);
    const QFontMetricsF metrics(font());
    const qreal blank = Fonts::verdanaBlank(font());
    qreal x = contentsRect().left();
    qsizetype start = 0;
    while (start < line.size()) {
        const bool blanks = line[start] == QLatin1Char(' ');
        qsizetype end = start;
        while (end < line.size() && (line[end] == QLatin1Char(' ')) == blanks)
            ++end;
        x += blanks ? blank * static_cast<qreal>(end - start) : metrics.horizontalAdvance(line.mid(start, end - start));
        start = end;
    }
    return x;
}

void HeadingLine::paintEvent(QPaintEvent*)
{
    // QLabel's own drawing is not used. Each word is drawn alone where offsetOf places its first
    // character, all on one baseline at the contents' top plus the font's ascent.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    const QString line = text();
    const qreal baseline = contentsRect().top() + metrics.ascent();
    // Each word starts where the blanks before it end.
    qsizetype start = 0;
    while (start < line.size()) {
        if (line[start] == QLatin1Char(' ')) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < line.size() && line[end] != QLatin1Char(' '))
            ++end;
        painter.drawText(QPointF(offsetOf(start), baseline), line.mid(start, end - start));
        start = end;
    }
}
