// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The few options the program answers on its own, before any window or server exists:
// --help and --version print their text and the program ends; --restaurar FILE restores a
// backup copy without a display; --preparar-base [--usuario NAME] makes the tables a newer
// version needs on a shared server, with an administrator's account; --importar-clientes FILE and --importar-articulos FILE preview
// an import (and write it with --si; --grupo NAME gives every customer a group, --actualizar
// lets the file change the articles whose codes are present). Qt's own options (such as
// -platform) are left for the application; any other option is a mistake, answered with the help.
class CommandLine {
public:
    enum class Request { Run, Help, Version, Restore, ImportCustomers, ImportArticles, PrepareDatabase, Invalid };

    CommandLine(const QString& version, const QStringList& arguments);

    Request request() const { return request_; }
    // The text to print for Help, Version or Invalid; empty for Run and Restore.
    QString answer() const;
    // The copy to restore, for Restore.
    QString restoreFile() const { return restoreFile_; }
    // --forzar: restore a copy whose checksum is missing or differs.
    bool forced() const { return forced_; }
    // The file to import, for ImportCustomers and ImportArticles; whether --si confirmed it;
    // the group given to every customer; whether present articles take the file's values.
    QString importFile() const { return importFile_; }
    bool importConfirmed() const { return importConfirmed_; }
    QString importGroup() const { return importGroup_; }
    bool importUpdates() const { return importUpdates_; }

    // The administrator's account for PrepareDatabase (--usuario NAME, root when not given).
    QString adminUser() const { return adminUser_; }

    QString helpText() const;
    QString versionText() const;

    static QStringList fromArgv(int argc, const char* const* argv);

private:
    static QString settingsSections();

    QString version_;
    Request request_ = Request::Run;
    QString restoreFile_;
    QString unknown_;  // the first option neither the program nor Qt knows
    bool forced_ = false;
    QString importFile_;
    bool importConfirmed_ = false;
    QString importGroup_;
    bool importUpdates_ = false;
    QString invalidText_;
    QString adminUser_ = QStringLiteral("root");
};
