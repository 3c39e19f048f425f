// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/amountbox.h"

#include "toolkit/screenscale.h"

#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The smallest size an amount is shrunk to on the design screen, and the step on the way there.
constexpr double smallestPoints = 6;
constexpr double stepPoints = 0.25;
// The blank QLineEdit keeps on either side of its text, and room for the cursor.
constexpr int innerMargin = 2;
constexpr int cursorRoom = 2;

} // namespace

AmountBox::AmountBox(QWidget* parent)
    : QLineEdit(parent), designFont_(font())
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, &AmountBox::fitText);
}

void AmountBox::setDesignFont(const QFont& font)
{
    designFont_ = font;
    fitText();
}

void AmountBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fitText();
}

int AmountBox::room() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * innerMargin - cursorRoom;
}

void AmountBox::fitText()
{
    QFont shown = designFont_;
    const double smallest = smallestPoints * ScreenScale::factor();
    const QString amount = text();
    while (QFontMetrics(shown).horizontalAdvance(amount) > room() && shown.pointSizeF() - stepPoints >= smallest)
        shown.setPointSizeF(shown.pointSizeF() - stepPoints);
    if (shown != font())
        setFont(shown);
}
