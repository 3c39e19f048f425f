// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Print jobs captured as a PDF file in a private folder while the capture lives, and read back;
// afterwards jobs go to the default printer again.

#include "printing/frame/printtarget.h"
#include "tests/support/pdfreadback.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class PdfCapture {
public:
    PdfCapture() { PrintTarget::printToPdf(file()); }
    ~PdfCapture() { PrintTarget::printToDefaultPrinter(); }
    PdfCapture(const PdfCapture&) = delete;
    PdfCapture& operator=(const PdfCapture&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString file() const { return dir_.filePath(QStringLiteral("listado.pdf")); }

    // Reads the last job back; false when nothing was printed.
    bool readBack(PdfReadback& pdf) const { return pdf.load(file()); }

    // The text lines of the last job, which is let go so that the next job is read on its own.
    QStringList takeLines()
    {
        PdfReadback pdf;
        if (!readBack(pdf))
            return {QStringLiteral("(nothing printed)")};
        QFile::remove(file());
        return pdf.textLines();
    }

private:
    QTemporaryDir dir_;
};
