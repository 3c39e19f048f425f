// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where print jobs go. The program always prints on the system's default printer; a check of
// the printed output can send the jobs to a PDF file instead and read that file back.
class PrintTarget {
public:
    // Every following job writes this PDF file (replacing it) instead of printing.
    static void printToPdf(const QString& file);
    // Every following job goes to the default printer again.
    static void printToDefaultPrinter();

    // The PDF file jobs go to; empty while they go to the default printer.
    static QString pdfFile();
};
