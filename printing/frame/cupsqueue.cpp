// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/cupsqueue.h"

#include <QFile>
#include <QStringList>

#include <cups/cups.h>

#include <iterator>
#include <memory>

namespace {

// Lets unique_ptr free every request and response with ippDelete on every return path.
struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

QString text(ipp_t* response, const char* attribute)
{
    // IPP_TAG_ZERO matches the attribute whatever its value tag. A missing attribute gives an
    // empty text. Several values are joined, e.g. "media-empty" and "toner-low" become
    // "media-empty, toner-low".
    ipp_attribute_t* found = ippFindAttribute(response, attribute, IPP_TAG_ZERO);
    if (!found)
        return {};
    QStringList values;
    for (int i = 0; i < ippGetCount(found); ++i)
        values.append(QString::fromUtf8(ippGetString(found, i, nullptr)));
    return values.join(QStringLiteral(", "));
}

// State reasons the scheduler reports although nothing is wrong.
QString meaningfulReasons(const QString& reasons)
{
    QStringList kept;
    // Splits on the same ", " that text() joins with. For example, "none" gives an empty text, and
    // "media-empty-report, toner-low" gives "toner-low".
    for (const QString& reason : reasons.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (reason != QLatin1String("none") && !reason.endsWith(QLatin1String("-report")))
            kept.append(reason);
    }
    return kept.join(QStringLiteral(", "));
}

// The response is null when the scheduler gives no answer, which answered() checks for.
IppMessage ask(IppMessage request)
{
    // cupsDoRequest takes the request over and frees it.
    return IppMessage(cupsDoRequest(CUPS_HTTP_DEFAULT, request.release(), "/"));
}

bool answered(const IppMessage& response)
{
    // Every successful IPP status code lies at or below IPP_STATUS_OK_EVENTS_COMPLETE, so this
    // accepts success with warnings as well as plain success.
    return response && ippGetStatusCode(response.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace

std::optional<CupsQueue> CupsQueue::defaultQueue()
{
    // A null name asks CUPS for the default destination.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return std::nullopt;
    // Both texts are copied out before cupsFreeDests frees the destination they point into.
    const QString name = QString::fromUtf8(dest->name);
    QString uri = QString::fromUtf8(cupsGetOption("printer-uri-supported", dest->num_options, dest->options));
    cupsFreeDests(1, dest);
    // When the destination lists no printer-uri-supported, the address is built on the local
    // scheduler's /printers/ path, with the name escaped.
    if (uri.isEmpty()) {
        char assembled[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr, "localhost", 0,
                         "/printers/%s", name.toUtf8().constData());
        uri = QString::fromUtf8(assembled);
    }
    return CupsQueue(name, uri);
}

CupsQueue::PrinterState CupsQueue::printerState() const
{
    IppMessage request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri_.toUtf8().constData());
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message",
                                         "printer-state-reasons"};
    // requested-attributes limits the reply to the four attributes read below.
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    const IppMessage response = ask(std::move(request));
    PrinterState state;
    // With no answer, reached and accepting stay false, and the reason is the CUPS library's last
    // error.
    if (!answered(response)) {
        state.reason = QString::fromUtf8(cupsLastErrorString());
        return state;
    }
    state.reached = true;
    ipp_attribute_t* accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A reply without printer-is-accepting-jobs counts as accepting. One without printer-state
    // counts as not stopped.
    state.accepting = !accepting || ippGetBoolean(accepting, 0);
    ipp_attribute_t* printerState = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    state.stopped = printerState && ippGetInteger(printerState, 0) == IPP_PSTATE_STOPPED;
    // The printer's own message is preferred. Only when that is empty does the filtered list of
    // reason keywords stand in.
    state.reason = text(response.get(), "printer-state-message");
    if (state.reason.isEmpty())
        state.reason = meaningfulReasons(text(response.get(), "printer-state-reasons"));
    return state;
}

CupsQueue::Submission CupsQueue::submit(const QString& pdfFile, const QString& title) const
{
    cups_option_t* options = nullptr;
    // cupsAddOption allocates the option array and returns its new count; both are freed after the
    // call. The option names the file as PDF for the spooler.
    int optionCount = cupsAddOption("document-format", CUPS_FORMAT_PDF, 0, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name_.toUtf8().constData(), QFile::encodeName(pdfFile).constData(),
                                   title.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    Submission submission;
    submission.job = job;
    // The job number is kept as returned. When it is not positive, the error carries the library's
    // last error text.
    if (job <= 0)
        submission.error = QString::fromUtf8(cupsLastErrorString());
    return submission;
}

CupsQueue::JobState CupsQueue::jobState(int job) const
{
    IppMessage request(ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri_.toUtf8().constData());
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state", "job-printer-state-message", "job-state-reasons"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    const IppMessage response = ask(std::move(request));
    JobState state;
    // With no answer, or no job-state in it, the stage stays Unknown and the reason stays empty.
    if (!answered(response))
        return state;
    ipp_attribute_t* jobState = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
    if (!jobState)
        return state;
    switch (ippGetInteger(jobState, 0)) {
    case IPP_JSTATE_COMPLETED:
        state.stage = JobStage::Done;
        break;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
    case IPP_JSTATE_STOPPED:  // failed once; the spooler may try it again later
        state.stage = JobStage::Failed;
        break;
    // Pending, held and processing jobs, and any other value, count as Waiting.
    default:
        state.stage = JobStage::Waiting;
        break;
    }
    state.reason = text(response.get(), "job-printer-state-message");
    if (state.reason.isEmpty())
        state.reason = meaningfulReasons(text(response.get(), "job-state-reasons"));
    return state;
}

void CupsQueue::cancel(int job) const
{
    // The last argument, 0, cancels the job without purging it.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name_.toUtf8().constData(), job, 0);
}
