// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The system's default print queue, reached through the CUPS library: whether it takes jobs,
// handing a PDF file over as a job, and what the spooler made of that job.
class CupsQueue {
public:
    struct PrinterState {
        bool reached = false;    // false: the scheduler did not answer about the printer
        bool accepting = false;  // the queue takes new jobs
        bool stopped = false;    // the queue holds its jobs instead of printing them
        QString reason;          // the printer's own words for its state; may be empty
    };

    // Waiting: pending, held or printing. Failed: aborted, canceled, or stopped after an error.
    enum class JobStage { Waiting, Done, Failed, Unknown };
    struct JobState {
        JobStage stage = JobStage::Unknown;
        QString reason;  // why a job failed, in the spooler's words; may be empty
    };

    // A job handed over: its number, or 0 and the spooler's reason for refusing it.
    struct Submission {
        int job = 0;
        QString error;
    };

    // The default destination (the user's choice, then the system's); none when there is no
    // print system or it names no printer.
    static std::optional<CupsQueue> defaultQueue();

    const QString& name() const { return name_; }

    PrinterState printerState() const;
    // Hands a PDF file over as one job under the title.
    Submission submit(const QString& pdfFile, const QString& title) const;
    JobState jobState(int job) const;
    // Takes a job back out of the queue.
    void cancel(int job) const;

private:
    CupsQueue(const QString& name, const QString& uri) : name_(name), uri_(uri) {}

    QString name_;
    QString uri_;  // the queue's IPP address
};
