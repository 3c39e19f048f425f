// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/commandline.h"

#include "core/settings.h"

#include <QHash>

namespace {

// Qt's own options, which the application reads itself; each may start with one dash or two.
const QStringList qtOptionsWithValue{
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("display"),        QStringLiteral("geometry"),
    QStringLiteral("style"),    QStringLiteral("stylesheet"),         QStringLiteral("session"),
    QStringLiteral("name"),     QStringLiteral("title"),              QStringLiteral("visual"),
    QStringLiteral("qmljsdebugger")};
// These options take no value, so the word after one of them is read as a normal argument.
const QStringList qtFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                          QStringLiteral("dograb"),  QStringLiteral("sync")};

// The option's name without its dashes and without a value joined by '='.
QString bareName(const QString& argument)
{
    // One dash or two is stripped, and then any =value. For example, --platform=xcb gives platform
    // and -style gives style.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    return equals < 0 ? name : name.left(equals);
}

// What each section of the settings file holds, for the help.
QString sectionMeaning(const QString& section)
{
    // Continuation lines are indented by 14 spaces, the same column where settingsSections() puts
    // the keys.
    if (section == QLatin1String("database"))
        return QStringLiteral("el servidor MariaDB/MySQL; sin host ni socket, el programa usa\n"
                              "              su propio servidor; también la conexión cifrada (TLS), sus\n"
                              "              certificados y los segundos de espera a la red");
    if (section == QLatin1String("backup"))
        return QStringLiteral("el programa que hace las copias de respaldo");
    if (section == QLatin1String("pantalla"))
        return QStringLiteral("cuánto más grandes se dibujan las pantallas: auto, o un número\n"
                              "              de 0.5 a 6 (1 = tamaño original de 800 x 600)");
    if (section == QLatin1String("caja"))
        return QStringLiteral("el nombre de esta caja ante las otras cajas");
    // A section with no known meaning gets only its line of keys.
    return {};
}

} // namespace

CommandLine::CommandLine(const QString& version, const QStringList& arguments)
    : version_(version)
{
    // The first word is the program itself; help wins over version, and either over a
    // restore or a mistake, wherever they stand: a request to read never turns into one that
    // writes.
    const QString restoreOption = QStringLiteral("--restaurar");
    // Each request is only noted inside the loop. The request is chosen after the loop, so the
    // order of the words does not change which request wins.
    bool helpAsked = false;
    bool versionAsked = false;
    bool restoreAsked = false;
    bool prepareAsked = false;
    Request importAsked = Request::Run;
    const QString customersOption = QStringLiteral("--importar-clientes");
    const QString articlesOption = QStringLiteral("--importar-articulos");
    // Index 0 is the program itself, so reading starts at 1.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A bare -- ends the reading of options; every word after it is ignored.
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            helpAsked = true;
        } else if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
            versionAsked = true;
        } else if (argument == restoreOption) {
            restoreAsked = true;
            // "--restaurar --forzar FILE" reads as well as "--forzar --restaurar FILE".
            if (i + 1 < arguments.size() && arguments.at(i + 1) == QLatin1String("--forzar")) {
                forced_ = true;
                ++i;
            }
            // The restore file is the next word, or the word after --forzar when that was
            // consumed. With no next word, restoreFile_ stays empty and the request becomes
            // Invalid below.
            if (i + 1 < arguments.size())
                restoreFile_ = arguments.at(++i);
        } else if (argument == QLatin1String("--forzar")) {
            forced_ = true;
        } else if (argument.startsWith(restoreOption + QLatin1Char('='))) {
            restoreAsked = true;
            restoreFile_ = argument.mid(restoreOption.size() + 1);
        } else if (argument == customersOption || argument == articlesOption) {
            // When both import options are given, the last one decides which import is meant and
            // which file is used.
            importAsked = argument == customersOption ? Request::ImportCustomers : Request::ImportArticles;
            if (i + 1 < arguments.size())
                importFile_ = arguments.at(++i);
        } else if (argument == QLatin1String("--preparar-base")) {
            prepareAsked = true;
        } else if (argument == QLatin1String("--usuario") && i + 1 < arguments.size()) {
            adminUser_ = arguments.at(++i);
        } else if (argument == QLatin1String("--si")) {
            importConfirmed_ = true;
        } else if (argument == QLatin1String("--actualizar")) {
            importUpdates_ = true;
        } else if (argument == QLatin1String("--grupo") && i + 1 < arguments.size()) {
            importGroup_ = arguments.at(++i);
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            const QString name = bareName(argument);
            if (qtOptionsWithValue.contains(name)) {
                // A Qt option written as -platform xcb skips xcb; written as -platform=xcb,
                // nothing is skipped.
                if (!argument.contains(QLatin1Char('=')))
                    ++i;  // its value follows
            } else if (!qtFlags.contains(name) && unknown_.isEmpty()) {
                unknown_ = argument;
            }
        }
    }
    // The order of this chain is the order of precedence: help, version, unknown option, and then
    // the conflicts and missing files of each request.
    if (helpAsked)
        request_ = Request::Help;
    else if (versionAsked)
        request_ = Request::Version;
    else if (!unknown_.isEmpty())
        request_ = Request::Invalid;
    else if (prepareAsked && (restoreAsked || importAsked != Request::Run)) {
        request_ = Request::Invalid;
        invalidText_ = QStringLiteral("--preparar-base se usa solo.\n");
    } else if (prepareAsked) {
        request_ = Request::PrepareDatabase;
    } else if (restoreAsked && importAsked != Request::Run) {
        request_ = Request::Invalid;
        invalidText_ = QStringLiteral("Una copia se restaura sola: no se puede importar a la vez.\n");
    } else if (restoreAsked) {
        // invalidText_ is set even when the file is present. answer() reads it only for Invalid,
        // so setting it is harmless in the Restore case.
        request_ = restoreFile_.isEmpty() ? Request::Invalid : Request::Restore;
        invalidText_ = QStringLiteral("Falta el archivo de la copia: tarquel --restaurar ARCHIVO\n");
    } else if (importAsked != Request::Run) {
        // importAsked already holds the import kind, with Run meaning that no import was asked. A
        // missing file turns the request into Invalid.
        request_ = importFile_.isEmpty() ? Request::Invalid : importAsked;
        invalidText_ = importAsked == Request::ImportCustomers
                           ? QStringLiteral("Falta el archivo: tarquel --importar-clientes ARCHIVO [--grupo CARGO] [--si]\n")
                           : QStringLiteral("Falta el archivo: tarquel --importar-articulos ARCHIVO [--actualizar] [--si]\n");
    }
}

QString CommandLine::answer() const
{
    // Only Help, Version and Invalid produce text to print. The requests that do work return an
    // empty text.
    switch (request_) {
    case Request::Help:
        return helpText();
    case Request::Version:
        return versionText();
    case Request::Invalid:
        if (!unknown_.isEmpty())
            return QStringLiteral("tarquel: opción desconocida: %1\n\n").arg(unknown_) + helpText();
        // An invalid request prints its own reason, then a blank line, then the full help.
        return invalidText_ + QLatin1Char('\n') + helpText();
    case Request::Run:
    case Request::Restore:
    case Request::ImportCustomers:
    case Request::ImportArticles:
    case Request::PrepareDatabase:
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
    // The placeholders are filled by number, not by position in the text: %1 the version, %2 the
    // settings file, %3 the data folder, and %4 the section list, even though %4 appears before
    // %3.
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
               "                   en esta cuenta y en todas las cajas de la misma base de datos\n"
               "  --forzar         con --restaurar: restaura también una copia sin su suma de\n"
               "                   verificación (ARCHIVO.sha256) o que no coincide con ella\n"
               "  --importar-clientes ARCHIVO [--grupo CARGO] [--si]\n"
               "                   muestra qué clientes de un archivo CSV se agregarían (nuevos, ya\n"
               "                   presentes, rechazados con su línea y motivo); con --si los agrega,\n"
               "                   todos o ninguno; --grupo da el mismo cargo a todos\n"
               "  --importar-articulos ARCHIVO [--actualizar] [--si]\n"
               "                   lo mismo con artículos (código de barras, descripción, precio);\n"
               "                   --actualizar cambia nombre y precio de los códigos ya presentes\n"
               "  --preparar-base [--usuario NOMBRE]\n"
               "                   crea en un servidor compartido las tablas que necesita esta versión,\n"
               "                   con una cuenta de administrador (root si no se indica); pide su\n"
               "                   contraseña y no la guarda; se hace una sola vez, en una caja\n"
               "  -platform NOMBRE la plataforma gráfica de Qt (xcb, wayland...)\n"
               "\n"
               "Configuración: %2\n"
               "  (archivo INI, puede no existir)\n"
               "%4\n"
               "Datos del servidor propio: %3/\n"
               "Copias de respaldo: ~/tarquel-respaldos/\n"
               "\n"
               "Más información: man tarquel\n")
        .arg(version_, Settings::filePath(), Settings::dataHome(), settingsSections());
}

// The help lists the sections in the order Settings::keys() first names them.
QString CommandLine::settingsSections()
{
    // Every section the program reads, with its keys: one line each, and what it is for.
    QStringList sections;
    // The separate list keeps first-seen order, which the QHash would not keep.
    QHash<QString, QStringList> keysOf;
    for (const QString& key : Settings::keys()) {
        // A key such as database/host yields section database and key host. section(..., 1) keeps
        // everything after the first slash.
        const QString section = key.section(QLatin1Char('/'), 0, 0);
        if (!sections.contains(section))
            sections.append(section);
        keysOf[section].append(key.section(QLatin1Char('/'), 1));
    }
    QString text;
    for (const QString& section : sections) {
        // The keys after the section's name, on as many lines as they need.
        QString line = QStringLiteral("  %1 ").arg(QStringLiteral("[%1]").arg(section), -11);
        const QStringList names = keysOf.value(section);
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Every name except the last is followed by a comma.
            const QString name = names.at(i) + (i + 1 < names.size() ? QStringLiteral(",") : QString());
            // A new line starts when adding the name would pass 78 columns. It never starts right
            // after the section's name, so the first key always stays on the header line.
            if (line.size() + 1 + name.size() > 78 && !line.trimmed().endsWith(QLatin1Char(']'))) {
                text += line + QLatin1Char('\n');
                line = QString(14, QLatin1Char(' '));
            } else if (!line.endsWith(QLatin1Char(' '))) {
                line += QLatin1Char(' ');
            }
            line += name;
        }
        text += line + QLatin1Char('\n');
        const QString meaning = sectionMeaning(section);
        if (!meaning.isEmpty())
            text += QStringLiteral("              %1\n").arg(meaning);
    }
    return text;
}

QStringList CommandLine::fromArgv(int argc, const char* const* argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    // Each argument is decoded with the locale's 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
