// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/resultstable.h"

#include "bench/machine.h"

#include <QDateTime>
#include <QSysInfo>

namespace {

// Two decimals below 10 ms and one from 10 on: 3.456 gives "3.46", and 12.34 gives "12.3".
QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

// Bold Markdown makes a missed target stand out in the table.
QString verdict(bool met)
{
    return met ? QStringLiteral("yes") : QStringLiteral("**no**");
}

// Uses 1024 kB per MB: 153,600 kB gives 150.0.
double megabytes(qint64 kb)
{
    return static_cast<double>(kb) / 1024.0;
}

} // namespace

// A zero peak means no figure came back from the child, so it counts as not met rather than as 0
// MB. The comparison is strict, so exactly 150 MB fails.
bool ResultsTable::memoryMet() const
{
    return memory_ && memory_->peakKb > 0 && megabytes(memory_->peakKb) < memoryLimitMb;
}

// Builds the Markdown header, one row per case and an optional memory row. After a blank line come
// the cases' notes, then the tills and fault sections, each of which is empty when it has no runs.
QString ResultsTable::table() const
{
    QString text = QStringLiteral(
        "| Case | Rows | Program (ms) | Qt floor (ms) | Program / Qt floor | C floor (ms) | Program / C floor | Target | Met |\n"
        "|---|---:|---:|---:|---:|---:|---:|---|---|\n");
    for (const CaseResult& r : results_) {
        // A zero row count leaves the Rows cell blank. A floor of 0 means that floor was not
        // measured, so its time and ratio cells show dashes instead of a ratio. Met shows a dash
        // for a case without a target.
        text += QStringLiteral("| ") + r.name + QStringLiteral(" | ") + (r.rows > 0 ? QString::number(r.rows) : QString())
                + QStringLiteral(" | ") + ms(r.programMs) + QStringLiteral(" | ")
                + (r.floorMs > 0 ? ms(r.floorMs) + QStringLiteral(" | ") + QString::number(r.ratio(), 'f', 2)
                                 : QStringLiteral("— | —"))
                + QStringLiteral(" | ")
                + (r.cFloorMs > 0 ? ms(r.cFloorMs) + QStringLiteral(" | ") + QString::number(r.cRatio(), 'f', 2)
                                  : QStringLiteral("— | —"))
                + QStringLiteral(" | ") + r.targetText() + QStringLiteral(" | ")
                + (r.target ? verdict(r.met()) : QStringLiteral("—")) + QStringLiteral(" |\n");
    }
    // The memory row reuses the Rows column for the customers listed and the Program column for
    // the peak in MB; the floor and ratio columns are dashes.
    if (memory_) {
        text += QStringLiteral("| Peak resident memory (VmHWM), picker listing every customer | ")
                + QString::number(memory_->rows) + QStringLiteral(" | ")
                + QString::number(megabytes(memory_->peakKb), 'f', 1) + QStringLiteral(" MB | — | — | — | — | < 150 MB | ")
                + verdict(memoryMet()) + QStringLiteral(" |\n");
    }
    // Notes go below the table as a bullet list; a case with an empty note adds nothing.
    QString notes;
    for (const CaseResult& r : results_) {
        if (!r.note.isEmpty())
            notes += QStringLiteral("- ") + r.name + QStringLiteral(": ") + r.note + QStringLiteral(".\n");
    }
    if (memory_) {
        // beforeKb is the peak before the picker opened, a baseline for the peak in the table.
        notes += QStringLiteral("- Peak memory: the process held ") + QString::number(megabytes(memory_->beforeKb), 'f', 1)
                 + QStringLiteral(" MB at its peak before the picker opened.\n");
    }
    // The blank line ends the Markdown table, so the notes do not run into it.
    return text + QLatin1Char('\n') + notes + tillsTable() + faultsTable();
}

// Returns nothing when no fault run was set, so the page then has no such section.
QString ResultsTable::faultsTable() const
{
    if (faults_.isEmpty())
        return {};
    QString text = QStringLiteral(
        "\n### Several tills under faults\n\n"
        "8 tills as in the run of several tills, on a private server and data of their own, made afresh "
        "for the run: the tills' customers with nothing unpaid and the 20,000 articles they scan (the "
        "benchmark's own data is never killed under). Once the server is killed (SIGKILL) and started again five times at random "
        "moments; once the answer to every fifth COMMIT of one till is lost after the server committed. "
        "A till that cannot tell how an operation ended presses again with the same operation key, as "
        "the operator would. Afterwards the same checks: every operation a till believes done is stored "
        "exactly once, none it believes failed is stored.\n\n"
        "| Fault | Operations | Faults | Pressed again | Failed | Mismatches | Target | Met |\n"
        "|---|---:|---:|---:|---:|---:|---|---|\n");
    // A fault run passes only with at least one operation and no mismatches; a run that did
    // nothing fails even though it has 0 mismatches.
    for (const TillsCase::FaultRun& run : faults_) {
        text += QStringLiteral("| ") + run.fault + QStringLiteral(" | ") + QString::number(run.run.operations)
                + QStringLiteral(" | ") + QString::number(run.faults) + QStringLiteral(" | ")
                + QString::number(run.pressedAgain) + QStringLiteral(" | ") + QString::number(run.run.failed)
                + QStringLiteral(" | ") + QString::number(run.run.mismatches) + QStringLiteral(" | 0 mismatches | ")
                + verdict(run.run.operations > 0 && run.run.mismatches == 0) + QStringLiteral(" |\n");
    }
    // Details from the runs follow the table, one bullet per run that has any.
    for (const TillsCase::FaultRun& run : faults_) {
        if (!run.run.detail.isEmpty())
            text += QStringLiteral("- ") + run.fault + QStringLiteral(": ") + run.run.detail + QStringLiteral(".\n");
    }
    return text;
}

QString ResultsTable::tillsTable() const
{
    // Returns nothing without tills runs, like faultsTable.
    if (tills_.isEmpty())
        return {};
    QString text = QStringLiteral(
        "\n### Several tills\n\n"
        "Each till is a process of its own with its own connection, storing sales of 5 lines and "
        "payments through the program's own code (`SaleSaver::save`, `Pago::registrar`): every other "
        "operation for a customer of its own, the rest for two customers all tills share; every third "
        "a payment. Operations per second over the whole run; the 99th percentile of a sale and of a "
        "payment over every till. Afterwards the lines stored are counted against the sales done, the "
        "amount settled in the database against what the payments took (to the cent per payment), and "
        "every operation's key is looked up: done ones must be stored once, failed ones not at all.\n\n"
        "| Tills | Operations | Failed | Operations/s | Sale p99 (ms) | Payment p99 (ms) | Mismatches | Target | Met |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---|---|\n");
    // Operations per second are shown without decimals. The p99 columns use the same ms formatting
    // as the cases. Whether a run passed is left to run.met().
    for (const TillsCase::Run& run : tills_) {
        text += QStringLiteral("| ") + QString::number(run.tills) + QStringLiteral(" | ") + QString::number(run.operations)
                + QStringLiteral(" | ") + QString::number(run.failed) + QStringLiteral(" | ")
                + QString::number(run.perSecond, 'f', 0) + QStringLiteral(" | ") + ms(run.saleP99Ms)
                + QStringLiteral(" | ") + ms(run.paymentP99Ms) + QStringLiteral(" | ") + QString::number(run.mismatches)
                + QStringLiteral(" | 0 mismatches, p99 < 50 ms | ") + verdict(run.met()) + QStringLiteral(" |\n");
    }
    for (const TillsCase::Run& run : tills_) {
        if (!run.detail.isEmpty())
            text += QStringLiteral("- ") + QString::number(run.tills) + QStringLiteral(" tills: ") + run.detail
                    + QStringLiteral(".\n");
    }
    return text;
}

// Puts the machine, system, kernel, server version, Qt version and current local time (with its
// time zone) ahead of the method text and table().
QString ResultsTable::page() const
{
    return QStringLiteral("# Benchmark results\n\n")
           + QStringLiteral("Written by `scripts/bench --write`; every run rewrites this page.\n\n")
           + QStringLiteral("- Machine: ") + Machine::description() + QStringLiteral("\n")
           + QStringLiteral("- System: ") + QSysInfo::prettyProductName() + QStringLiteral(", kernel ")
           + QSysInfo::kernelVersion() + QStringLiteral("\n") + QStringLiteral("- Database server: ") + serverVersion_
           + QStringLiteral(" (the program's private server, default settings); Qt ") + QString::fromLatin1(qVersion())
           + QStringLiteral(", QMYSQL driver\n") + QStringLiteral("- Date: ")
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm t")) + QStringLiteral("\n\n")
           + QStringLiteral(
                 "Data: 100,000 customers, 20,000 articles and 2,000,000 sale lines; one customer has 5,000 unpaid "
                 "items, every third customer has three. Each case runs on the real screen (release build, offscreen "
                 "platform) from the operator's action until the list has been painted. The Qt floor is the same "
                 "statement through the same QMYSQL connection, prepared, bound and read to its end in a bare loop "
                 "(the columns the screen shows), with no screen; for the payment and the sale, the same statements "
                 "in one transaction. That floor holds the Qt driver's own cost (a QVariant per value, every DECIMAL "
                 "made a number). The C floor of a list is the same statement through the MariaDB C client "
                 "library on a connection of its own with the same session settings: prepared, its value bound, "
                 "every column fetched as text into fixed buffers, no Qt at all; what reading those rows costs "
                 "on this machine. Program and floors take turns, run after run, and each figure is the median "
                 "after a warm-up; payments and sales are taken back between runs. The machine may be busy with "
                 "other work, so single figures move from run to run; the ratios move less.\n\n"
                 "Targets: the picker, the article screen and the account screen open within 1.5 × the C floor; "
                 "a list refill within 1.3 × its Qt floor; the 100-customer keystroke and the scanned code "
                 "under 10 ms (their floors are a fraction of a millisecond, so the fixed cost of a keystroke "
                 "decides their ratio); the payment and the sale within 2 × the floor; peak memory with every "
                 "customer listed under 150 MB.\n\n")
           + table();
}
