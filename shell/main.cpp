#include "shell/startup.h"
#include "toolkit/heapreuse.h"

#include <QApplication>

int main(int argc, char** argv)
{
    HeapReuse::keepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarquel"));
    QApplication::setQuitOnLastWindowClosed(false);

    Startup startup;
    QObject::connect(&startup, &Startup::finished, &app, [](int code) { QCoreApplication::exit(code); });
    if (!startup.begin())
        return 1;
    return QApplication::exec();
}
