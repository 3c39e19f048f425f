// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What became of a print job: printed, or not printed with the reason in Spanish, ready for the
// screen to show the operator.
class PrintResult {
public:
    static PrintResult printed() { return PrintResult(QString()); }
    static PrintResult failed(const QString& reason) { return PrintResult(reason); }

    bool wasPrinted() const { return message_.isEmpty(); }
    explicit operator bool() const { return wasPrinted(); }
    // Why the listing was not printed; empty after a job that printed.
    const QString& message() const { return message_; }

private:
    explicit PrintResult(const QString& message) : message_(message) {}

    QString message_;
};
