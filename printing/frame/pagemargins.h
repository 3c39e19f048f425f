// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMarginsF>
#include <QPageLayout>

// The blank border a listing leaves around its text. Each side gets the larger of what the
// program asks for and what the printer cannot print on, so a printer with a wide border on
// one side keeps the program's margins on the others.
class PageMargins {
public:
    // What the program asks for, in millimetres: left, top, right, bottom.
    static QMarginsF wanted() { return {15, 12, 12, 12}; }

    // The printer's page (its paper, orientation and unprintable border) with the margins a
    // listing uses on it.
    static QPageLayout fitted(const QPageLayout& printerPage);
};
