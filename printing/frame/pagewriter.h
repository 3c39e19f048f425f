// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/frame/printdocument.h"

#include <QFontMetricsF>

class QPainter;
class QPrinter;

// Lays a print document out on the printer's pages. A column is the average character width
// of the current font at its current size, counted from 1 at the left margin; a line is as
// high as that font. An item whose column the line has already passed starts at that column
// of the next line; text that would run past the right margin continues on the next line
// (see LineFitter). A line that does not fit on the page starts a new page, with nothing
// repeated on it.
class PageWriter {
public:
    PageWriter(QPrinter& printer, QPainter& painter);

    // Prints every step of the document; false when the printer refused a new page.
    bool write(const PrintDocument& document);

private:
    void applyFont();
    bool printLine(const QList<PrintItem>& items);
    // Starts a new page when the next line would run past the bottom of this one.
    bool makeRoom();

    QPrinter& printer_;
    QPainter& painter_;
    QString family_;
    double points_ = 10;
    QFontMetricsF metrics_;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    double y_ = 0;  // top of the current line, from the top of the printable area
};
