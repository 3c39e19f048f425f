// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/peakmemory.h"

#include "bench/measure.h"
#include "db/module1.h"
#include "sales/traecliente.h"
#include "toolkit/flexgrid.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

// VmHWM is the process's peak resident size in kB, read from the Linux /proc status file. The
// result is 0 when the file cannot be opened or has no such line.
qint64 PeakMemory::ownPeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression hwm(QStringLiteral("^VmHWM:\\s*(\\d+) kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = hwm.match(QString::fromUtf8(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// before is read once connected but before the picker exists, so the two figures bracket the
// picker. The three "name value" lines are what measure parses. A grid named Grid1 is assumed to
// exist.
int PeakMemory::runChild()
{
    Module1::AbrirConexion();
    const qint64 before = ownPeakKb();
    traecliente picker;
    picker.show();
    auto* grid = picker.findChild<FlexGrid*>(QStringLiteral("Grid1"));
    // Waits until the grid has painted, so its rows are listed before the peak is read.
    Measure::settle(grid->viewport());
    QTextStream out(stdout);
    out << "before " << before << "\npeak " << ownPeakKb() << "\nrows " << grid->Rows() << Qt::endl;
    return 0;
}

// Starts this same executable with the given arguments and waits up to 300,000 ms (five minutes).
// A timeout or a non-zero exit leaves every figure at 0. Standard error is forwarded, so only
// standard output is parsed.
PeakMemory::Reading PeakMemory::measure(const QStringList& childArguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), childArguments);
    Reading reading;
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return reading;
    // Every output line of the form "word number" is read. Unknown names are ignored, and a name
    // that never appears leaves its field at 0.
    static const QRegularExpression line(QStringLiteral("^(\\w+) (\\d+)$"), QRegularExpression::MultilineOption);
    auto matches = line.globalMatch(QString::fromUtf8(child.readAllStandardOutput()));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qint64 value = match.captured(2).toLongLong();
        if (match.captured(1) == QLatin1String("before"))
            reading.beforeKb = value;
        else if (match.captured(1) == QLatin1String("peak"))
            reading.peakKb = value;
        else if (match.captured(1) == QLatin1String("rows"))
            reading.rows = static_cast<int>(value);
    }
    return reading;
}
