// SPDX-License-Identifier: GPL-3.0-or-later
// Starts or stops the private MariaDB server that serves a whole test run.
#include "core/numericlocale.h"
#include "server/localserver.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    NumericLocale::keepPlain();
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    // start-private: the server exactly as the program keeps it, for tests that run it as
    // another account.
    const QStringList commands{QStringLiteral("start"), QStringLiteral("start-private"), QStringLiteral("stop")};
    if (args.size() != 3 || !commands.contains(args[1])) {
        err << "usage: tarquel_testserver start|start-private|stop <dir>\n";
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
    if (args[1] == QLatin1String("start-private"))
        return 0;
    // The tests use this server as a configured server, where root logs in with a password
    // (empty here) and a wrong one is refused; the program's own server lets root in only by
    // the socket's account check, which would take any password.
    bool passwordLogin = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("setup"));
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + server.socketPath());
        QSqlQuery query(db);
        passwordLogin = db.open()
                        && query.exec(QStringLiteral("ALTER USER root@localhost IDENTIFIED VIA mysql_native_password "
                                                     "USING PASSWORD('')"));
        if (!passwordLogin)
            err << (db.isOpen() ? query.lastError() : db.lastError()).text() << '\n';
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    return passwordLogin ? 0 : 1;
}
