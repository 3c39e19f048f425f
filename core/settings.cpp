// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings.h"

#include "core/osaccount.h"
#include "core/rawinivalue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include <stdexcept>

namespace {

// An unset or empty variable falls back below the home directory: with XDG_DATA_HOME unset,
// ".local/share" gives <home>/.local/share.
QString xdgDir(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty())
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

// Case and surrounding blanks are ignored, so " Yes " and "SÍ" are on; anything else, including an
// empty text and "on", is off.
bool isOn(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes")
           || t == QLatin1String("si") || t == QStringLiteral("sí");
}

// Every key is read through here: one the list of keys does not hold is a fault of the program,
// so that the help, which shows that list, names every key the program reads.
QString known(const QString& key)
{
    if (!Settings::keys().contains(key))
        throw std::logic_error("settings key missing from Settings::keys(): " + key.toStdString());
    return key;
}

QVariant read(const QSettings& file, const QString& key, const QVariant& fallback = {})
{
    return file.value(known(key), fallback);
}

// The key is split at its first slash into section and name; a missing file or key gives the empty
// text, the same as no password.
QString readAsWritten(const QString& path, const QString& key)
{
    known(key);
    return RawIniValue::read(path, key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1))
        .value_or(QString());
}

// A file that does not exist is never reported; group read or other read permission alone is
// enough to warn.
bool othersMayRead(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && (info.permissions() & (QFile::ReadGroup | QFile::ReadOther));
}

} // namespace

QString Settings::filePath()
{
    return xdgDir("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/tarquel/tarquel.conf");
}

QStringList Settings::keys()
{
    return {QStringLiteral("database/host"),    QStringLiteral("database/port"),    QStringLiteral("database/socket"),
            QStringLiteral("database/name"),    QStringLiteral("database/user"),    QStringLiteral("database/password"),
            QStringLiteral("database/tls"),     QStringLiteral("database/ca"),      QStringLiteral("database/cert"),
            QStringLiteral("database/key"),     QStringLiteral("database/timeout"), QStringLiteral("backup/script"),
            QStringLiteral("pantalla/escala"),  QStringLiteral("caja/nombre")};
}

ConnectionSettings Settings::connection()
{
    // Each field keeps its struct default when the key is absent, because that default is passed
    // as the fallback.
    const QSettings file(filePath(), QSettings::IniFormat);
    ConnectionSettings s;
    s.host = read(file, QStringLiteral("database/host"), s.host).toString();
    s.port = read(file, QStringLiteral("database/port"), s.port).toInt();
    s.socket = read(file, QStringLiteral("database/socket"), s.socket).toString();
    s.name = read(file, QStringLiteral("database/name"), s.name).toString();
    s.user = read(file, QStringLiteral("database/user"), s.user).toString();
    // The password as written: QSettings would take a comma for a list and drop quotes.
    s.password = readAsWritten(filePath(), QStringLiteral("database/password"));
    s.caFile = read(file, QStringLiteral("database/ca")).toString();
    s.certFile = read(file, QStringLiteral("database/cert")).toString();
    s.keyFile = read(file, QStringLiteral("database/key")).toString();
    // One number for both directions; a stalled network is noticed after this long.
    const int timeout = read(file, QStringLiteral("database/timeout")).toInt();
    if (timeout > 0) {
        s.readTimeout = timeout;
        s.writeTimeout = timeout;
        s.connectTimeout = qMin(s.connectTimeout, timeout);
    }
    // Naming a CA file turns encryption on even when tls is not set.
    s.tls = isOn(read(file, QStringLiteral("database/tls")).toString()) || !s.caFile.isEmpty();
    // Placed after tls is worked out, so the private server drops encryption even when tls or a CA
    // file is configured; a socket alone keeps the configured user and password.
    if (s.usesPrivateServer()) {
        // The private server lets in only this operating-system account, and no password.
        s.socket.clear();
        s.user = OsAccount::name();
        s.password.clear();
        s.tls = false;
    }
    return s;
}

QString Settings::backupScript()
{
    const QSettings file(filePath(), QSettings::IniFormat);
    // The default path is worked out on every call, even when the file names a script, since it is
    // passed as the fallback.
    return read(file, QStringLiteral("backup/script"), defaultBackupScript(QCoreApplication::applicationDirPath()))
        .toString();
}

QStringList Settings::exposedSecrets()
{
    QStringList warnings;
    const QString conf = filePath();
    // The raw line is checked, so a password made only of blanks still counts as present and still
    // warns.
    if (!readAsWritten(conf, QStringLiteral("database/password")).isEmpty()
        && othersMayRead(conf))
        warnings << QStringLiteral("El archivo %1 guarda la contraseña de la base de datos y otras cuentas de esta "
                                   "computadora pueden leerlo. Hágalo privado con: chmod 600 %1")
                        .arg(conf);
    // Only the private key file is checked; the certificate and CA files are not looked at.
    const QString key = read(QSettings(conf, QSettings::IniFormat), QStringLiteral("database/key")).toString();
    if (!key.isEmpty() && othersMayRead(key))
        warnings << QStringLiteral("El archivo %1 guarda la clave privada del certificado de esta caja y otras "
                                   "cuentas de esta computadora pueden leerlo. Hágalo privado con: chmod 600 %1")
                        .arg(key);
    return warnings;
}

QString Settings::screenScale()
{
    const QSettings file(filePath(), QSettings::IniFormat);
    return read(file, QStringLiteral("pantalla/escala"), QStringLiteral("auto")).toString();
}

QString Settings::tillName()
{
    const QSettings file(filePath(), QSettings::IniFormat);
    // A name of blanks alone counts as unset and gives the host name.
    const QString name = read(file, QStringLiteral("caja/nombre")).toString().trimmed();
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

QString Settings::defaultBackupScript(const QString& programDir)
{
    // A build folder has the script beside the program; an installed program finds it in
    // <prefix>/libexec/tarquel beside <prefix>/bin.
    const QString beside = programDir + QStringLiteral("/guarda.sh");
    // With programDir /opt/t/bin and no guarda.sh there, cleanPath gives
    // /opt/t/libexec/tarquel/guarda.sh.
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(programDir + QStringLiteral("/../libexec/tarquel/guarda.sh"));
}

QString Settings::dataHome()
{
    return xdgDir("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/tarquel");
}

QString Settings::privateSocketPath()
{
    // Built on dataHome, so a change of XDG_DATA_HOME moves the socket together with the server's
    // data.
    return dataHome() + QStringLiteral("/mariadb.sock");
}
