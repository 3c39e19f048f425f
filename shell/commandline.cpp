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
    Request importAsked = Request::Run;
    const QString customersOption = QStringLiteral("--importar-clientes");
    const QString articlesOption = QStringLiteral("--importar-articulos");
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
            // "--restaurar --forzar FILE" reads as well as "--forzar --restaurar FILE".
            if (i + 1 < arguments.size() && arguments.at(i + 1) == QLatin1String("--forzar")) {
                forced_ = true;
                ++i;
            }
            if (i + 1 < arguments.size())
                restoreFile_ = arguments.at(++i);
        } else if (argument == QLatin1String("--forzar")) {
            forced_ = true;
        } else if (argument.startsWith(restoreOption + QLatin1Char('='))) {
            restoreAsked = true;
            restoreFile_ = argument.mid(restoreOption.size() + 1);
        } else if (argument == customersOption || argument == articlesOption) {
            importAsked = argument == customersOption ? Request::ImportCustomers : Request::ImportArticles;
            if (i + 1 < arguments.size())
                importFile_ = arguments.at(++i);
        } else if (argument == QLatin1String("--si")) {
            importConfirmed_ = true;
        } else if (argument == QLatin1String("--actualizar")) {
            importUpdates_ = true;
        } else if (argument == QLatin1String("--grupo") && i + 1 < arguments.size()) {
            importGroup_ = arguments.at(++i);
        }
    }
    if (helpAsked)
        request_ = Request::Help;
    else if (versionAsked)
        request_ = Request::Version;
    else if (restoreAsked && importAsked != Request::Run) {
        request_ = Request::Invalid;
        invalidText_ = QStringLiteral("Una copia se restaura sola: no se puede importar a la vez.\n");
    } else if (restoreAsked) {
        request_ = restoreFile_.isEmpty() ? Request::Invalid : Request::Restore;
        invalidText_ = QStringLiteral("Falta el archivo de la copia: tarquel --restaurar ARCHIVO\n");
    } else if (importAsked != Request::Run) {
        request_ = importFile_.isEmpty() ? Request::Invalid : importAsked;
        invalidText_ = importAsked == Request::ImportCustomers
                           ? QStringLiteral("Falta el archivo: tarquel --importar-clientes ARCHIVO [--grupo CARGO] [--si]\n")
                           : QStringLiteral("Falta el archivo: tarquel --importar-articulos ARCHIVO [--actualizar] [--si]\n");
    }
}

QString CommandLine::answer() const
{
    switch (request_) {
    case Request::Help:
        return helpText();
    case Request::Version:
        return versionText();
    case Request::Invalid:
        return invalidText_;
    case Request::Run:
    case Request::Restore:
    case Request::ImportCustomers:
    case Request::ImportArticles:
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
