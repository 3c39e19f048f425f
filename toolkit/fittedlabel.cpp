// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/fittedlabel.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

// The design size is kept as a dynamic property on the label itself, so each label remembers its
// first font size across every later call.
const char* const designSize = "fittedLabelDesignPointSize";
// The floor, as a share of the design size: a 10-point label never drops below 6 points.
constexpr double smallest = 0.6;

bool fitsOneLine(const QFont& font, const QString& text, const QRect& box)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height();
}

bool fitsTwoLines(const QFont& font, const QString& text, const QRect& box)
{
    // Lays the text out with word wrap in a box as wide as the label but nearly unbounded in
    // height, so the measured height tells how many lines the wrapped text needs.
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

} // namespace

void FittedLabel::setText(QLabel* label, const QString& text)
{
    // The size the screen gave the label is kept, so that a shorter text grows back to it.
    QVariant kept = label->property(designSize);
    if (!kept.isValid()) {
        kept = label->font().pointSizeF();
        label->setProperty(designSize, kept);
    }
    const double full = kept.toDouble();
    const QRect box = label->contentsRect();
    QFont font = label->font();
    bool wrap = false;
    double size = full;
    // Steps down a quarter point at a time, for example 10, 9.75, 9.5 and so on down to 6, and
    // stops at the first size that fits on one line. When none fits, the loop leaves size below
    // the floor.
    for (; size >= full * smallest; size -= 0.25) {
        font.setPointSizeF(size);
        if (fitsOneLine(font, text, box))
            break;
    }
    // Only reached when even the floor size is too wide for one line.
    if (size < full * smallest) {
        size = full * smallest;
        wrap = true;
        // On two lines the text may take back some of its size.
        for (double larger = full; larger > size; larger -= 0.25) {
            font.setPointSizeF(larger);
            if (fitsTwoLines(font, text, box)) {
                size = larger;
                break;
            }
        }
        font.setPointSizeF(size);
    }
    label->setFont(font);
    label->setWordWrap(wrap);
    label->setText(text);
    // A tool tip only when the text is wrapped and still overflows at the chosen size; a text that
    // fits clears any tool tip left by an earlier text.
    label->setToolTip(wrap && !fitsTwoLines(font, text, box) ? text : QString());
}
