// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/frame/printdocument.h"
#include "printing/frame/printresult.h"

#include <chrono>
#include <optional>

class CupsQueue;
class QPageLayout;

// Prints one document as one job on the print target (the system's default printer), with no
// dialog and no question. Before the job the printer must exist, take jobs and not be stopped;
// after it the spooler is asked what became of the job. When any of that fails nothing is left
// half printed and the result carries the reason in Spanish, in the printer's own words where
// it gives them; showing it is the screen's business.
class PrintJob {
public:
    explicit PrintJob(const PrintDocument& document);

    PrintResult print();

    // How long the spooler is watched after it took a job: a job that fails within that time
    // is reported; one still waiting or printing then is taken as printed.
    static std::chrono::milliseconds spoolerWatch();
    static void setSpoolerWatch(std::chrono::milliseconds watch);

private:
    PrintResult toFile(const QString& pdfFile);
    PrintResult toDefaultPrinter();
    PrintResult follow(const CupsQueue& queue, int job);
    // Paints the whole document into a PDF file laid out on the page; empty when it worked.
    std::optional<PrintResult> render(const QString& pdfFile, const QPageLayout& page, const QString& device);

    PrintDocument document_;
};
