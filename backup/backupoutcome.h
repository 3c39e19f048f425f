// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What a run of the backup script came to, in the words of its log line: the script prints
// that line when it ends (on its error output when the log cannot be written, a full disk
// for one), so the operator hears it whether the log took it or not.
class BackupOutcome {
public:
    static const QString done;
    static const QString failed;

    // exitCode and crashed as the process ended; output is everything it printed.
    BackupOutcome(int exitCode, bool crashed, const QByteArray& output);

    bool succeeded() const { return succeeded_; }
    // The message for the operator: "Copia de respaldo terminada" and where the copy went, or
    // that it failed and why.
    QString message() const { return message_; }

    // A log line without its date and time.
    static QString withoutStamp(const QString& line);

private:
    bool succeeded_ = false;
    QString message_;
};
