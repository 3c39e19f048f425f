// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/printjob.h"

#include "printing/frame/cupsqueue.h"
#include "printing/frame/pagemargins.h"
#include "printing/frame/pagewriter.h"
#include "printing/frame/printtarget.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString notPrinted = QStringLiteral("\nEl listado no se imprimió.");

std::chrono::milliseconds& watch()
{
    static std::chrono::milliseconds time{3000};
    return time;
}

// "La impresora NAME did what: reason", the reason left out when the printer gave none, and
// that nothing was printed.
PrintResult refusal(const QString& name, const QString& what, const QString& reason = {})
{
    const QString because = reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
    return PrintResult::failed(QStringLiteral("La impresora ") + name + what + because + notPrinted);
}

// The paper of the named printer with its unprintable border; plain A4 when the print system
// does not describe it.
QPageLayout printerPage(const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const QPrinter printer(info, QPrinter::HighResolution);
    return printer.pageLayout();
}

} // namespace

PrintJob::PrintJob(const PrintDocument& document) : document_(document) {}

std::chrono::milliseconds PrintJob::spoolerWatch()
{
    return watch();
}

void PrintJob::setSpoolerWatch(std::chrono::milliseconds time)
{
    watch() = time;
}

PrintResult PrintJob::print()
{
    const QString pdfFile = PrintTarget::pdfFile();
    return pdfFile.isEmpty() ? toDefaultPrinter() : toFile(pdfFile);
}

PrintResult PrintJob::toFile(const QString& pdfFile)
{
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    return render(pdfFile, PageMargins::fitted(a4), pdfFile).value_or(PrintResult::printed());
}

PrintResult PrintJob::toDefaultPrinter()
{
    const std::optional<CupsQueue> queue = CupsQueue::defaultQueue();
    if (!queue) {
        return PrintResult::failed(QStringLiteral("No hay ninguna impresora disponible: el sistema no tiene una "
                                                  "impresora predeterminada.")
                                   + notPrinted);
    }
    const QString name = queue->name();
    const CupsQueue::PrinterState state = queue->printerState();
    if (!state.reached) {
        const QString because = state.reason.isEmpty() ? QString() : QStringLiteral(": ") + state.reason;
        return PrintResult::failed(QStringLiteral("No se pudo consultar la impresora ") + name + because + notPrinted);
    }
    if (!state.accepting)
        return refusal(name, QStringLiteral(" no acepta trabajos"), state.reason);
    if (state.stopped)
        return refusal(name, QStringLiteral(" está detenida"), state.reason);

    // The listing is laid out on the printer's own paper and handed over as one PDF file, so
    // that the job's number comes back and the spooler can be asked about it.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return PrintResult::failed(QStringLiteral("No se pudo preparar el trabajo de impresión: ") + folder.errorString()
                                   + notPrinted);
    }
    const QString file = folder.filePath(QStringLiteral("listado.pdf"));
    if (const std::optional<PrintResult> failure = render(file, PageMargins::fitted(printerPage(name)), name))
        return *failure;
    const CupsQueue::Submission submission = queue->submit(file, document_.name());
    if (submission.job <= 0)
        return refusal(name, QStringLiteral(" no aceptó el trabajo de impresión"), submission.error);
    return follow(*queue, submission.job);
}

PrintResult PrintJob::follow(const CupsQueue& queue, int job)
{
    const QDeadlineTimer deadline(watch());
    for (;;) {
        const CupsQueue::JobState state = queue.jobState(job);
        if (state.stage == CupsQueue::JobStage::Done)
            return PrintResult::printed();
        // The printer first: its jobs stop with it, and its reason is the one to give.
        const CupsQueue::PrinterState printerState = queue.printerState();
        if (printerState.reached && printerState.stopped) {
            // The job would wait for someone to start the printer again; take it back so that
            // the listing printed again later does not come out twice.
            queue.cancel(job);
            return refusal(queue.name(), QStringLiteral(" se detuvo"), printerState.reason);
        }
        if (state.stage == CupsQueue::JobStage::Failed) {
            // A job the spooler stopped would be tried again later; the operator is told it was
            // not printed, so it must not come out after all.
            queue.cancel(job);
            return refusal(queue.name(), QStringLiteral(" no pudo imprimir el listado"), state.reason);
        }
        if (deadline.hasExpired())
            return PrintResult::printed();
        QThread::msleep(100);
    }
}

std::optional<PrintResult> PrintJob::render(const QString& pdfFile, const QPageLayout& page, const QString& device)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    printer.setDocName(document_.name());
    printer.setFullPage(false);
    printer.setPageLayout(page);

    QPainter painter;
    if (!painter.begin(&printer))
        return refusal(device, QStringLiteral(" no aceptó el trabajo de impresión."));
    PageWriter writer(printer, painter);
    if (!writer.write(document_)) {
        // Take back what was started rather than leave half a listing behind.
        printer.abort();
        painter.end();
        QFile::remove(pdfFile);
        return refusal(device, QStringLiteral(" falló durante la impresión."));
    }
    if (!painter.end())
        return refusal(device, QStringLiteral(" no pudo terminar el trabajo de impresión."));
    return std::nullopt;
}
