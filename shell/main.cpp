// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/restore.h"
#include "core/numericlocale.h"
#include "core/settings.h"
#include "shell/commandline.h"
#include "shell/importcommand.h"
#include "shell/preparecommand.h"
#include "shell/screenmakers.h"
#include "shell/startup.h"
#include "toolkit/heapreuse.h"
#include "toolkit/qttexts.h"
#include "toolkit/serverwaitnote.h"

#include <QApplication>

#include <cstdio>

namespace {

// A line of a command run from a terminal: a failure on the error output, the rest on the
// standard output, each at once.
void printLine(const QString& line, bool failed)
{
    std::FILE* stream = failed ? stderr : stdout;
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version need neither a display nor the database server.
    const CommandLine commandLine(QStringLiteral(TARQUEL_VERSION), CommandLine::fromArgv(argc, argv));
    switch (commandLine.request()) {
    case CommandLine::Request::Help:
    case CommandLine::Request::Version:
        std::fputs(commandLine.answer().toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Request::Invalid:
        std::fputs(commandLine.answer().toLocal8Bit().constData(), stderr);
        return 2;
    case CommandLine::Request::Restore: {
        // A restore runs from a terminal, without a display.
        QCoreApplication app(argc, argv);
        NumericLocale::keepPlain();
        QCoreApplication::setApplicationName(QStringLiteral("Tarquel"));
        Restore restore(commandLine.restoreFile(), Settings::backupScript(), printLine, commandLine.forced());
        return restore.run();
    }
    case CommandLine::Request::ImportCustomers:
    case CommandLine::Request::ImportArticles: {
        // An import runs from a terminal, without a display.
        QCoreApplication app(argc, argv);
        NumericLocale::keepPlain();
        QCoreApplication::setApplicationName(QStringLiteral("Tarquel"));
        const auto kind = commandLine.request() == CommandLine::Request::ImportCustomers ? ImportCommand::Kind::Customers
                                                                                          : ImportCommand::Kind::Articles;
        ImportCommand command(kind, commandLine.importFile(), commandLine.importConfirmed(),
                              {commandLine.importGroup(), commandLine.importUpdates()}, printLine);
        return command.run();
    }
    case CommandLine::Request::PrepareDatabase: {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Tarquel"));
        PrepareCommand command(commandLine.adminUser(), printLine);
        return command.run();
    }
    case CommandLine::Request::Run:
        break;
    }

    HeapReuse::keepFreedMemory();
    QApplication app(argc, argv);
    // Qt has just taken the system's locale for the C library: numbers go back to "C".
    NumericLocale::keepPlain();
    QApplication::setApplicationName(QStringLiteral("Tarquel"));
    QApplication::setApplicationVersion(QStringLiteral(TARQUEL_VERSION));
    // Lets the desktop match the windows to the installed launcher (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(TARQUEL_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    QtTexts::installSpanish(&app);
    // From here on a slow or silent server holds a call, never the windows.
    const ServerWaitNote serverWaitNote;

    ScreenMakers::install();
    Startup startup;
    QObject::connect(&startup, &Startup::finished, &app, [](int code) { QCoreApplication::exit(code); });
    if (!startup.begin())
        return 1;
    return QApplication::exec();
}
