// Starts or stops the private MariaDB server that serves a whole test run.
#include "data/localserver.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3 || (args[1] != QLatin1String("start") && args[1] != QLatin1String("stop"))) {
        err << "usage: tarquel_testserver start|stop <dir>\n";
        return 2;
    }
    LocalServer server(args[2], LocalServer::Lifetime::Detached);
    if (args[1] == QLatin1String("stop"))
        return server.stopAny() ? 0 : 1;

    // Test data need not survive a power cut.
    server.setExtraOptions({QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                            QStringLiteral("--innodb-doublewrite=0"),
                            QStringLiteral("--skip-log-bin"),
                            QStringLiteral("--innodb-buffer-pool-size=256M"),
                            QStringLiteral("--max-connections=500")});
    if (!server.start()) {
        err << server.errorMessage() << '\n';
        return 1;
    }
    return 0;
}
