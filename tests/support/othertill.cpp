// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/othertill.h"

#include <QtGlobal>

namespace OtherTill {

std::unique_ptr<QProcess> start(const QStringList& arguments)
{
    auto till = std::make_unique<QProcess>();
    // Standard output and error are kept apart: start looks for "holding" on the output alone, and
    // finish falls back to the error output.
    till->setProcessChannelMode(QProcess::SeparateChannels);
    till->start(qEnvironmentVariable("TARQUEL_BINARY_DIR") + QStringLiteral("/tests/tarquel_testtill"), arguments);
    if (!till->waitForStarted())
        qFatal("the other till did not start");
    if (arguments.contains(QStringLiteral("--hold"))) {
        QByteArray seen;
        // Output may come in pieces, so it is gathered until the word shows up, even when split
        // across two reads.
        while (!seen.contains("holding")) {
            if (!till->waitForReadyRead(30000))
                qFatal("the other till never held its locks: %s", till->readAllStandardError().constData());
            seen += till->readAllStandardOutput();
        }
    }
    return till;
}

QString finish(QProcess& till)
{
    // After 60 s without an end, this text is returned instead of a printed line.
    if (!till.waitForFinished(60000))
        return QStringLiteral("still running");
    const QStringList lines = QString::fromUtf8(till.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString::fromUtf8(till.readAllStandardError()) : lines.last();
}

} // namespace OtherTill
