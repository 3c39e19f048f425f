#pragma once

#include "printing/frame/printdocument.h"

#include <QMarginsF>
#include <QString>

class QWidget;

// Prints one document as one job on the print target (the system's default printer), with no
// dialog and no question. When no printer is available or the printer refuses the job, nothing
// is printed and the reason is kept in Spanish for the operator.
class PrintJob {
public:
    explicit PrintJob(const PrintDocument& document);

    // True when the whole document went to the printer.
    bool print();
    // Why print() failed; empty after a job that printed.
    const QString& failure() const { return failure_; }

    // Prints, and when that fails tells the operator why in a message box; the program goes on.
    static bool run(const PrintDocument& document, QWidget* parent = nullptr);

    // The blank border around the printed area, in millimetres (left, top, right, bottom);
    // printers with wider unprintable borders keep theirs.
    static QMarginsF pageMargins() { return {15, 12, 12, 12}; }

private:
    PrintDocument document_;
    QString failure_;
};
