#include "printing/frame/pagewriter.h"

#include "toolkit/fonts.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

PageWriter::PageWriter(QPrinter& printer, QPainter& painter)
    : printer_(printer), painter_(painter), family_(painter.font().family()),
      metrics_(painter.font(), &printer)
{
    pageHeight_ = printer_.pageRect(QPrinter::DevicePixel).height();
}

bool PageWriter::write(const PrintDocument& document)
{
    applyFont();
    for (const PrintDocument::Operation& operation : document.operations()) {
        switch (operation.step) {
        case PrintDocument::Step::FontName:
            family_ = operation.fontName;
            applyFont();
            break;
        case PrintDocument::Step::FontSize:
            points_ = operation.points;
            applyFont();
            break;
        case PrintDocument::Step::Line:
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
    const QFont font = Fonts::named(family_, points_);
    painter_.setFont(font);
    metrics_ = QFontMetricsF(font, &printer_);
}

bool PageWriter::printLine(const QList<PrintItem>& items)
{
    if (!makeRoom())
        return false;
    const double columnWidth = metrics_.averageCharWidth();
    // Half a device pixel: an item that ends exactly where the next column begins stays put.
    constexpr double tolerance = 0.5;
    double x = 0;
    for (const PrintItem& item : items) {
        const double start = (std::max(item.column, 1) - 1) * columnWidth;
        if (x > start + tolerance) {
            y_ += metrics_.height();
            if (!makeRoom())
                return false;
        }
        painter_.drawText(QPointF(start, y_ + metrics_.ascent()), item.text);
        x = start + metrics_.horizontalAdvance(item.text);
    }
    y_ += metrics_.height();
    return true;
}

bool PageWriter::makeRoom()
{
    if (y_ > 0 && y_ + metrics_.height() > pageHeight_) {
        if (!printer_.newPage())
            return false;
        y_ = 0;
    }
    return true;
}
