// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/settings.h"

#include "data/osaccount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

// An XDG base variable, or its usual place under home when unset or empty: with XDG_CONFIG_HOME
// unset and home /home/u, .config gives /home/u/.config.
QString xdgDir(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty())
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

} // namespace

QString Settings::filePath()
{
    return xdgDir("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/tarquel/tarquel.conf");
}

ConnectionSettings Settings::connection()
{
    // Each call opens the file afresh, so edits made while the program runs are seen by the next
    // read.
    const QSettings file(filePath(), QSettings::IniFormat);
    ConnectionSettings s;
    // A key missing from the file keeps the ConnectionSettings default.
    s.host = file.value(QStringLiteral("database/host"), s.host).toString();
    s.port = file.value(QStringLiteral("database/port"), s.port).toInt();
    s.socket = file.value(QStringLiteral("database/socket"), s.socket).toString();
    s.name = file.value(QStringLiteral("database/name"), s.name).toString();
    s.user = file.value(QStringLiteral("database/user"), s.user).toString();
    s.password = file.value(QStringLiteral("database/password"), s.password).toString();
    if (s.usesPrivateServer()) {
        // The private server lets in only this operating-system account, and no password.
        s.socket.clear();
        s.user = OsAccount::name();
        s.password.clear();
    }
    return s;
}

QString Settings::backupScript()
{
    const QSettings file(filePath(), QSettings::IniFormat);
    // The default path is worked out on every read, even when the file names a script.
    return file.value(QStringLiteral("backup/script"), defaultBackupScript(QCoreApplication::applicationDirPath()))
        .toString();
}

QString Settings::screenScale()
{
    const QSettings file(filePath(), QSettings::IniFormat);
    return file.value(QStringLiteral("pantalla/escala"), QStringLiteral("auto")).toString();
}

QString Settings::tillName()
{
    const QSettings file(filePath(), QSettings::IniFormat);
    const QString name = file.value(QStringLiteral("caja/nombre")).toString().trimmed();
    // A blank or whitespace-only name falls back to the machine's host name.
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

QString Settings::defaultBackupScript(const QString& programDir)
{
    // A build folder has the script beside the program; an installed program finds it in
    // <prefix>/libexec/tarquel beside <prefix>/bin.
    const QString beside = programDir + QStringLiteral("/guarda.sh");
    // With programDir /opt/t/bin and no guarda.sh beside it, cleanPath folds the .. and gives
    // /opt/t/libexec/tarquel/guarda.sh.
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(programDir + QStringLiteral("/../libexec/tarquel/guarda.sh"));
}

QString Settings::dataHome()
{
    // Follows XDG_DATA_HOME, so each account has its own folder.
    return xdgDir("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/tarquel");
}

QString Settings::privateSocketPath()
{
    // The socket sits inside dataHome, beside the private server's other files.
    return dataHome() + QStringLiteral("/mariadb.sock");
}
