// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The few options the program answers on its own, before any window or server exists:
// --help and --version print their text and the program ends; --restaurar FILE restores a
// backup copy without a display. Everything else on the command line (Qt's own options such
// as -platform) is left for the application.
class CommandLine {
public:
    enum class Request { Run, Help, Version, Restore, Invalid };

    CommandLine(const QString& version, const QStringList& arguments);

    Request request() const { return request_; }
    // The text to print for Help, Version or Invalid; empty for Run and Restore.
    QString answer() const;
    // The copy to restore, for Restore.
    QString restoreFile() const { return restoreFile_; }

    QString helpText() const;
    QString versionText() const;

    static QStringList fromArgv(int argc, const char* const* argv);

private:
    QString version_;
    Request request_ = Request::Run;
    QString restoreFile_;
};
