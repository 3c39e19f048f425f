#include "printing/frame/printjob.h"

#include "printing/frame/pagewriter.h"
#include "printing/frame/printtarget.h"
#include "toolkit/msgbox.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

const QString notPrinted = QStringLiteral("\nEl listado no se imprimió.");

QString noPrinter()
{
    return QStringLiteral("No hay ninguna impresora disponible: el sistema no tiene una impresora "
                          "predeterminada.")
           + notPrinted;
}

// The printer named by the system as its default, or none.
std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Without a print system Qt falls back to writing PDF files; that is no printer.
    if (!printer->isValid() || printer->outputFormat() != QPrinter::NativeFormat)
        return nullptr;
    return printer;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

} // namespace

PrintJob::PrintJob(const PrintDocument& document) : document_(document) {}

bool PrintJob::print()
{
    failure_.clear();
    const QString pdfFile = PrintTarget::pdfFile();
    std::unique_ptr<QPrinter> printer = pdfFile.isEmpty() ? defaultPrinter() : pdfPrinter(pdfFile);
    if (!printer) {
        failure_ = noPrinter();
        return false;
    }
    const QString device = pdfFile.isEmpty() ? printer->printerName() : pdfFile;
    printer->setDocName(document_.name());
    printer->setFullPage(false);
    printer->setPageMargins(pageMargins(), QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(printer.get())) {
        failure_ = QStringLiteral("La impresora \"") + device
                   + QStringLiteral("\" no aceptó el trabajo de impresión.") + notPrinted;
        return false;
    }
    PageWriter writer(*printer, painter);
    if (!writer.write(document_)) {
        // Take back what was started rather than leave half a listing in the printer.
        printer->abort();
        painter.end();
        if (!pdfFile.isEmpty())
            QFile::remove(pdfFile);
        failure_ = QStringLiteral("La impresora \"") + device
                   + QStringLiteral("\" falló durante la impresión.") + notPrinted;
        return false;
    }
    if (!painter.end()) {
        failure_ = QStringLiteral("La impresora \"") + device
                   + QStringLiteral("\" no pudo terminar el trabajo de impresión.") + notPrinted;
        return false;
    }
    return true;
}

bool PrintJob::run(const PrintDocument& document, QWidget* parent)
{
    PrintJob job(document);
    if (job.print())
        return true;
    MsgBox::show(job.failure(), MsgBox::Critical, {}, parent);
    return false;
}
