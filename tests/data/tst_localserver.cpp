/*
 * Starts real MariaDB servers through LocalServer in temporary folders and checks what survives a
 * stop, a restart, a second owner, a killed process and a broken or unusable folder. Each test
 * makes its own QTemporaryDir, and LocalServer objects are declared after it, so they are
 * destroyed before the folder is removed. run is a side connection over the server's Unix socket,
 * used to look into and change the tarquel database while the server under test is running.
 */
#include "data/dberror.h"
#include "data/localserver.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The program's own MariaDB server in a folder of its own.
class tst_localserver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartCreatesTheSchemaAndLaterStartsReuseIt();
    void keysAreNeverGivenTwiceAcrossRestarts();
    void aServerAlreadyRunningIsUsedAndLeftRunning();
    void startsAfterAnUncleanEnd();
    void aServerThatWillNotStartIsReported();
    void anUnusableFolderIsReported();

private:
    // Runs statements on the server's tarquel database and returns the first column of the last.
    static QStringList run(const QString& socket, const QStringList& statements);
};

QStringList tst_localserver::run(const QString& socket, const QStringList& statements)
{
    QStringList result;
    {
        // The connection gets the name "probe" so that it leaves the default connection alone. The
        // inner block destroys db and query before removeDatabase, which Qt needs so that no query
        // still uses the connection being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("probe"));
        db.setUserName(QStringLiteral("root"));
        db.setDatabaseName(QStringLiteral("tarquel"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
        if (!db.open())
            throw DbError::from(db.lastError());
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            if (!query.exec(statement))
                throw DbError::from(query.lastError());
        }
        // Only the last statement's rows are collected, and only when it returns rows; after an
        // INSERT or DELETE the list is empty.
        while (query.isSelect() && query.next())
            result << query.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return result;
}

void tst_localserver::firstStartCreatesTheSchemaAndLaterStartsReuseIt()
{
    QTemporaryDir home;
    {
        LocalServer server(home.path());
        QVERIFY2(server.start(), qPrintable(server.errorMessage()));
        QVERIFY(server.startedHere());
        // A first start sets up the data folder, and the system schema appears under home/mariadb.
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/mariadb/mysql")));
        QCOMPARE(run(server.socketPath(), {QStringLiteral("SHOW TABLES")}),
                 (QStringList{"articulos", "clientes", "clientesxarticulos", "operaciones"}));
        run(server.socketPath(), {QStringLiteral("INSERT INTO clientes VALUES (NULL,'Núñez','',0.00,0.00,'Otros')")});
        server.stop();
        // answers is a static probe of the socket; after stop nothing replies on it.
        QVERIFY(!LocalServer::answers(server.socketPath()));
    }
    LocalServer again(home.path());
    QVERIFY2(again.start(), qPrintable(again.errorMessage()));
    // A new LocalServer on the same folder reads the row written before the stop, so the schema
    // was not recreated over existing data.
    QCOMPARE(run(again.socketPath(), {QStringLiteral("SELECT nombre FROM clientes")}), QStringList{"Núñez"});
}

void tst_localserver::keysAreNeverGivenTwiceAcrossRestarts()
{
    QTemporaryDir home;
    LocalServer server(home.path());
    QVERIFY2(server.start(), qPrintable(server.errorMessage()));
    const QString insert = QStringLiteral("INSERT INTO articulos VALUES (NULL,'1','a','1')");
    // Three inserts take ids 1 to 3 and the delete removes 3, leaving MAX(id) at 2. After the
    // restart the next insert must still get 4, so the counter has to outlast both the deleted row
    // and the restart.
    run(server.socketPath(), {insert, insert, insert, QStringLiteral("DELETE FROM articulos WHERE id= 3")});
    server.stop();
    QVERIFY2(server.start(), qPrintable(server.errorMessage()));
    QCOMPARE(run(server.socketPath(), {insert, QStringLiteral("SELECT MAX(id) FROM articulos")}), QStringList{"4"});
}

void tst_localserver::aServerAlreadyRunningIsUsedAndLeftRunning()
{
    QTemporaryDir home;
    LocalServer first(home.path());
    QVERIFY2(first.start(), qPrintable(first.errorMessage()));
    {
        LocalServer second(home.path());
        // The second object finds the first server answering and succeeds without starting its
        // own; startedHere tells these cases apart.
        QVERIFY(second.start());
        QVERIFY(!second.startedHere());
    }
    // Leaving second's scope must not stop the server that first started.
    QVERIFY(LocalServer::answers(first.socketPath()));
}

void tst_localserver::startsAfterAnUncleanEnd()
{
    QTemporaryDir home;
    // A detached server can be killed directly by the test, using the pid read from its pid file.
    LocalServer detached(home.path(), LocalServer::Lifetime::Detached);
    QVERIFY2(detached.start(), qPrintable(detached.errorMessage()));
    QFile pidFile(detached.pidPath());
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
    QVERIFY(pid > 0);
    // A crash leaves the socket and pid files behind.
    ::kill(pid, SIGKILL);
    QTRY_VERIFY(!LocalServer::answers(detached.socketPath()));
    // kill with signal 0 sends nothing and only fails once the pid no longer exists, so this waits
    // up to ten seconds for the process to be gone.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 10000);
    QVERIFY(QFile::exists(detached.pidPath()));

    LocalServer next(home.path());
    QVERIFY2(next.start(), qPrintable(next.errorMessage()));
    QVERIFY(next.startedHere());
    // The next server must start over the leftover pid and socket files and find the existing,
    // empty clientes table.
    QCOMPARE(run(next.socketPath(), {QStringLiteral("SELECT COUNT(*) FROM clientes")}), QStringList{"0"});
}

void tst_localserver::aServerThatWillNotStartIsReported()
{
    QTemporaryDir home;
    // A data folder that looks made but holds no usable system tables.
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/mariadb/mysql")));
    QFile broken(home.path() + QStringLiteral("/mariadb/ibdata1"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(1024, 'x'));
    broken.close();

    LocalServer server(home.path());
    QVERIFY(!server.start());
    // The failure message names the server's log path.
    QVERIFY(server.errorMessage().contains(server.logPath()));
    QVERIFY(!LocalServer::answers(server.socketPath()));
}

void tst_localserver::anUnusableFolderIsReported()
{
    QTemporaryDir home;
    QFile file(home.path() + QStringLiteral("/not-a-folder"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The home path runs through a plain file, so no folder can be made there, and the message
    // names that file.
    LocalServer server(file.fileName() + QStringLiteral("/tarquel"));
    QVERIFY(!server.start());
    QVERIFY(server.errorMessage().contains(QStringLiteral("not-a-folder")));
}

QTEST_GUILESS_MAIN(tst_localserver)
#include "tst_localserver.moc"
