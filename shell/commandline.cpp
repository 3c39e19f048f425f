// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/commandline.h"

#include "data/settings.h"

CommandLine::CommandLine(const QString& version, const QStringList& arguments)
    : version_(version)
{
    // The first word is the program itself; help wins over version, and either over a
    // restore, wherever they stand: a request to read never turns into one that writes.
    const QString restoreOption = QStringLiteral("--restaurar");
    bool helpAsked = false;
    bool versionAsked = false;
    bool restoreAsked = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            helpAsked = true;
        } else if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
            versionAsked = true;
        } else if (argument == restoreOption) {
            restoreAsked = true;
            if (i + 1 < arguments.size())
                restoreFile_ = arguments.at(++i);
        } else if (argument.startsWith(restoreOption + QLatin1Char('='))) {
            restoreAsked = true;
            restoreFile_ = argument.mid(restoreOption.size() + 1);
        }
    }
    if (helpAsked)
        request_ = Request::Help;
    else if (versionAsked)
        request_ = Request::Version;
    else if (restoreAsked)
        request_ = restoreFile_.isEmpty() ? Request::Invalid : Request::Restore;
}

QString CommandLine::answer() const
{
    switch (request_) {
    case Request::Help:
        return helpText();
    case Request::Version:
        return versionText();
    case Request::Invalid:
        return QStringLiteral("Falta el archivo de la copia: tarquel --restaurar ARCHIVO\n");
    case Request::Run:
    case Request::Restore:
        break;
    }
    return {};
}

QString CommandLine::versionText() const
{
    return QStringLiteral("Tarquel %1 - Sistema de Cuentas Corrientes\n").arg(version_);
}

QString CommandLine::helpText() const
{
    return QStringLiteral(
               "Uso: tarquel [opciones]\n"
               "\n"
               "Tarquel %1 - Sistema de Cuentas Corrientes: clientes, artículos, ventas a cuenta\n"
               "y pagos de la cantina o el kiosco de una escuela.\n"
               "\n"
               "Opciones:\n"
               "  -h, --help       muestra esta ayuda y termina\n"
               "  -v, --version    muestra el nombre y la versión y termina\n"
               "  --restaurar ARCHIVO\n"
               "                   restaura una copia de respaldo (tarquel-....sql.gz) en la base de\n"
               "                   datos configurada, después de guardar una copia de los datos\n"
               "                   actuales; no necesita pantalla; el programa debe estar cerrado\n"
               "  -platform NOMBRE la plataforma gráfica de Qt (xcb, wayland...)\n"
               "\n"
               "Configuración: %2\n"
               "  (archivo INI, puede no existir; secciones [database] y [backup])\n"
               "Datos del servidor propio: %3/\n"
               "Copias de respaldo: ~/tarquel-respaldos/\n"
               "\n"
               "Más información: man tarquel\n")
        .arg(version_, Settings::filePath(), Settings::dataHome());
}

QStringList CommandLine::fromArgv(int argc, const char* const* argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
