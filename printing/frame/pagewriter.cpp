// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/pagewriter.h"

#include "printing/frame/linefitter.h"
#include "toolkit/fonts.h"
#include "toolkit/typedtext.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

// The metrics are measured against the printer, so widths and heights are in device pixels, the
// same unit as pageRect(DevicePixel).
PageWriter::PageWriter(QPrinter& printer, QPainter& painter)
    : printer_(printer), painter_(painter), family_(painter.font().family()),
      metrics_(painter.font(), &printer)
{
    const QRectF printable = printer_.pageRect(QPrinter::DevicePixel);
    pageWidth_ = printable.width();
    pageHeight_ = printable.height();
}

bool PageWriter::write(const PrintDocument& document)
{
    // Applied before the first step, so a document that sets no font still prints with the
    // painter's family at 10 points through Fonts::printed.
    applyFont();
    for (const PrintDocument::Operation& operation : document.operations()) {
        switch (operation.step) {
        case PrintDocument::Step::FontName:
            // Each font step rebuilds the font from both family_ and points_, so changing the name
            // keeps the size and changing the size keeps the name.
            family_ = operation.fontName;
            applyFont();
            break;
        case PrintDocument::Step::FontSize:
            points_ = operation.points;
            applyFont();
            break;
        case PrintDocument::Step::Line:
            // Stops at the first refused page. The remaining steps are not printed.
            if (!printLine(operation.items))
                return false;
            break;
        case PrintDocument::Step::EmptyLine:
            // Nothing is printed, so an empty line never starts a page of its own.
            y_ += metrics_.height();
            break;
        }
    }
    return true;
}

void PageWriter::applyFont()
{
    const QFont font = Fonts::printed(family_, points_);
    painter_.setFont(font);
    metrics_ = QFontMetricsF(font, &printer_);
}

namespace {

// A line break or a tab kept inside a stored text prints as a blank: the listing's lines and
// columns are its own. So does any other control character.
QString printable(QString text)
{
    // A Windows line break becomes one blank rather than two before the other control characters
    // are blanked.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return TypedText::blanked(std::move(text));
}

} // namespace

bool PageWriter::printLine(const QList<PrintItem>& items)
{
    if (!makeRoom())
        return false;
    const double columnWidth = metrics_.averageCharWidth();
    const LineFitter fitter(metrics_, pageWidth_);
    double x = 0;
    for (const PrintItem& item : items) {
        const QString text = printable(item.text);
        // A column below 1 counts as 1. For example, with an average width of 40 pixels, column 46
        // starts at 45 × 40 = 1800.
        double start = (std::max(item.column, 1) - 1) * columnWidth;
        if (item.whole) {
            // Measured without outer blanks. With pageWidth_ 2000 and width 500, a start of 2400
            // moves to 1500. An item wider than the page keeps its column.
            const double width = metrics_.horizontalAdvance(text.trimmed());
            if (width <= pageWidth_)
                start = std::max(0.0, std::min(start, pageWidth_ - width));
        }
        // x carries the end of the previous item, so the fitter can tell whether the line has
        // already passed this column.
        const QList<LineFitter::Piece> pieces = fitter.place(text, start, x);
        for (const LineFitter::Piece& piece : pieces) {
            if (piece.newLine) {
                y_ += metrics_.height();
                if (!makeRoom())
                    return false;
            }
            // drawText takes the baseline, so the ascent is added to the line's top.
            painter_.drawText(QPointF(piece.x, y_ + metrics_.ascent()), piece.text);
        }
        x = fitter.end(pieces.last());
    }
    y_ += metrics_.height();
    return true;
}

bool PageWriter::makeRoom()
{
    // The y_ > 0 test lets the first line of a page print even when it is taller than the page,
    // instead of starting page after page.
    if (y_ > 0 && y_ + metrics_.height() > pageHeight_) {
        if (!printer_.newPage())
            return false;
        y_ = 0;
    }
    return true;
}
