// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the program's print frame puts things on an A4 page, in points from the page's top
// left corner, worked out from the font's own measures.

#include "printing/frame/pagemargins.h"
#include "toolkit/fonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QRectF>

namespace PrintedPage {

// The printable area of an A4 page with the program's margins.
inline QRectF printableArea()
{
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, PageMargins::wanted(),
                             QPageLayout::Millimeter);
    return layout.paintRectPoints();
}

inline QFontMetricsF metrics(double points, QPrinter& printer)
{
    return QFontMetricsF(Fonts::printed(QStringLiteral("VERDANA"), points), &printer);
}

inline double toPoints(double devicePixels)
{
    return devicePixels * 72.0 / 1200.0;
}

// One column: the average character width of the font at that size.
inline double columnWidth(double points)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return toPoints(metrics(points, printer).averageCharWidth());
}

inline double lineHeight(double points)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return toPoints(metrics(points, printer).height());
}

inline double textWidth(const QString& text, double points)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return toPoints(metrics(points, printer).horizontalAdvance(text));
}

// The left edge of a column (counted from 1).
inline double columnX(int column, double points)
{
    return printableArea().left() + (column - 1) * columnWidth(points);
}

// Whether a word starts at a column, give or take a fraction of a point.
inline bool startsAt(double x, int column, double points)
{
    return qAbs(x - columnX(column, points)) < 0.5;
}

} // namespace PrintedPage
