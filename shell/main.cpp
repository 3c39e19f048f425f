#include "shell/commandline.h"
#include "shell/startup.h"
#include "toolkit/heapreuse.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // --help and --version need neither a display nor the database server.
    const CommandLine commandLine(QStringLiteral(TARQUEL_VERSION), CommandLine::fromArgv(argc, argv));
    if (commandLine.request() != CommandLine::Request::Run) {
        std::fputs(commandLine.answer().toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    HeapReuse::keepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarquel"));
    QApplication::setApplicationVersion(QStringLiteral(TARQUEL_VERSION));
    // Lets the desktop match the windows to the installed launcher (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(TARQUEL_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);

    Startup startup;
    QObject::connect(&startup, &Startup::finished, &app, [](int code) { QCoreApplication::exit(code); });
    if (!startup.begin())
        return 1;
    return QApplication::exec();
}
