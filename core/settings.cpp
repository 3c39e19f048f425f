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

namespace {

QString xdgDir(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty())
        return value;
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

bool isOn(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes")
           || t == QLatin1String("si") || t == QStringLiteral("sí");
}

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
    return {QStringLiteral("database/host"),   QStringLiteral("database/port"),  QStringLiteral("database/socket"),
            QStringLiteral("database/name"),   QStringLiteral("database/user"),  QStringLiteral("database/password"),
            QStringLiteral("backup/script"),   QStringLiteral("pantalla/escala"), QStringLiteral("caja/nombre")};
}

ConnectionSettings Settings::connection()
{
    const QSettings file(filePath(), QSettings::IniFormat);
    ConnectionSettings s;
    s.host = file.value(QStringLiteral("database/host"), s.host).toString();
    s.port = file.value(QStringLiteral("database/port"), s.port).toInt();
    s.socket = file.value(QStringLiteral("database/socket"), s.socket).toString();
    s.name = file.value(QStringLiteral("database/name"), s.name).toString();
    s.user = file.value(QStringLiteral("database/user"), s.user).toString();
    // The password as written: QSettings would take a comma for a list and drop quotes.
    s.password = RawIniValue::read(filePath(), QStringLiteral("database"), QStringLiteral("password")).value_or(QString());
    s.caFile = file.value(QStringLiteral("database/ca")).toString();
    s.certFile = file.value(QStringLiteral("database/cert")).toString();
    s.keyFile = file.value(QStringLiteral("database/key")).toString();
    // One number for both directions; a stalled network is noticed after this long.
    const int timeout = file.value(QStringLiteral("database/timeout")).toInt();
    if (timeout > 0) {
        s.readTimeout = timeout;
        s.writeTimeout = timeout;
        s.connectTimeout = qMin(s.connectTimeout, timeout);
    }
    s.tls = isOn(file.value(QStringLiteral("database/tls")).toString()) || !s.caFile.isEmpty();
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
    return file.value(QStringLiteral("backup/script"), defaultBackupScript(QCoreApplication::applicationDirPath()))
        .toString();
}

QStringList Settings::exposedSecrets()
{
    QStringList warnings;
    const QString conf = filePath();
    if (!RawIniValue::read(conf, QStringLiteral("database"), QStringLiteral("password")).value_or(QString()).isEmpty()
        && othersMayRead(conf))
        warnings << QStringLiteral("El archivo %1 guarda la contraseña de la base de datos y otras cuentas de esta "
                                   "computadora pueden leerlo. Hágalo privado con: chmod 600 %1")
                        .arg(conf);
    const QString key = QSettings(conf, QSettings::IniFormat).value(QStringLiteral("database/key")).toString();
    if (!key.isEmpty() && othersMayRead(key))
        warnings << QStringLiteral("El archivo %1 guarda la clave privada del certificado de esta caja y otras "
                                   "cuentas de esta computadora pueden leerlo. Hágalo privado con: chmod 600 %1")
                        .arg(key);
    return warnings;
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
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

QString Settings::defaultBackupScript(const QString& programDir)
{
    // A build folder has the script beside the program; an installed program finds it in
    // <prefix>/libexec/tarquel beside <prefix>/bin.
    const QString beside = programDir + QStringLiteral("/guarda.sh");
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
    return dataHome() + QStringLiteral("/mariadb.sock");
}
