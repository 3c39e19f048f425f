// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/machine.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// An unreadable file gives an empty string, so the patterns find nothing and each caller falls
// back.
QString procFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString Machine::cpuModel()
{
    // With MultilineOption, ^ and $ match at each line, so the first "model name" line in the file
    // is taken.
    static const QRegularExpression model(QStringLiteral("^model name\\s*:\\s*(.+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = model.match(procFile(QStringLiteral("/proc/cpuinfo")));
    return match.hasMatch() ? match.captured(1).trimmed() : QStringLiteral("unknown CPU");
}

int Machine::cores()
{
    // One "processor" line per logical CPU in the kernel's listing, so counting the matches gives
    // the cores; 0 when the file cannot be read.
    static const QRegularExpression processor(QStringLiteral("^processor\\s*:"), QRegularExpression::MultilineOption);
    int count = 0;
    auto matches = processor.globalMatch(procFile(QStringLiteral("/proc/cpuinfo")));
    while (matches.hasNext()) {
        matches.next();
        ++count;
    }
    return count;
}

qint64 Machine::memoryKb()
{
    static const QRegularExpression total(QStringLiteral("^MemTotal:\\s*(\\d+) kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = total.match(procFile(QStringLiteral("/proc/meminfo")));
    // 0 when MemTotal is missing.
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

QString Machine::description()
{
    // kB divided by 1024 twice gives GB, shown with one decimal: 8388608 kB becomes "8.0 GB
    // memory".
    return cpuModel() + QStringLiteral(", ") + QString::number(cores()) + QStringLiteral(" cores, ")
           + QString::number(static_cast<double>(memoryKb()) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" GB memory");
}
