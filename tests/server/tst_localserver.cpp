// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/dberror.h"
#include "server/localserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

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
    void onlyTheOperatorsAccountGetsIn();
    void theServerTouchesNoFileOutsideItsFolder();
    void aFolderOfAnEarlierVersionIsClosedKeepingItsData();
    void anotherAccountGetsAServerOfItsOwn_data();
    void anotherAccountGetsAServerOfItsOwn();
    void aStalePidOfAnotherServerIsLeftAlone();
    void aFolderThatCannotBeWrittenIsNamed_data();
    void aFolderThatCannotBeWrittenIsNamed();

private:
    struct Outcome {
        int exitCode = -1;
        QString output;
    };
    // Runs a program, as the throwaway account "nobody" when asked; the test stops with a skip
    // when that cannot be done here.
    static Outcome execute(const QStringList& command, bool asNobody = false);
    // The mariadb client through the socket, with no password, as whoever runs it.
    static Outcome client(const QString& socket, const QString& sql, const QStringList& options = {}, bool asNobody = false);
    static QString testServerProgram();
    static int fileMode(const QString& path);
    // Runs statements on the server's tarquel database and returns the first column of the last.
    static QStringList run(const QString& socket, const QStringList& statements);
};

// Each statement runs in turn on one query, and only the last one's result is read. A failed open
// or a failed statement throws DbError, which is how the secure-file-priv check below catches
// error 1290.
QStringList tst_localserver::run(const QString& socket, const QStringList& statements)
{
    QStringList result;
    {
        // The inner braces make db and query go out of scope before removeDatabase runs. Qt warns,
        // and keeps the connection, when a connection that is still in use is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("probe"));
        db.setUserName(QStringLiteral("root"));
        db.setDatabaseName(QStringLiteral("tarquel"));
        // UNIX_SOCKET makes the QMYSQL driver connect through this socket file instead of over
        // TCP.
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
        if (!db.open())
            throw DbError::from(db.lastError());
        QSqlQuery query(db);
        // Statements share one QSqlQuery, so each exec discards the rows of the one before. For
        // {insert, "SELECT MAX(id) …"}, only the MAX row survives.
        for (const QString& statement : statements) {
            if (!query.exec(statement))
                throw DbError::from(query.lastError());
        }
        // The isSelect check gives an empty list when the last statement is an INSERT or ALTER.
        // Only column 0 is read, as text, so a COUNT(*) of zero comes back as "0".
        while (query.isSelect() && query.next())
            result << query.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return result;
}

// The returned exitCode is -1 on a timeout, a failed start or a crash, so checks for "!= 0" treat
// those as refusals while checks for "== 0" or "== 1" fail.
tst_localserver::Outcome tst_localserver::execute(const QStringList& command, bool asNobody)
{
    QStringList full = command;
    // setpriv switches the real and effective user and group to nobody/nogroup and drops
    // supplementary groups before it runs the command. It needs root, which each caller asking for
    // it checks first or sets up as root.
    if (asNobody)
        full = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                           QStringLiteral("--clear-groups"), QStringLiteral("--")}
               + command;
    QProcess process;
    // Merging stderr into stdout lets tests look for client error text such as "Access denied" in
    // one string.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // No shell is involved: the first element is the program and the rest are separate arguments,
    // so paths pass through untouched.
    process.start(full.first(), full.mid(1));
    Outcome outcome;
    // The process gets at most 180000 ms (three minutes). On a timeout, output stays empty and
    // exitCode stays -1.
    if (!process.waitForFinished(180000))
        return outcome;
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The output is decoded as UTF-8 so Spanish messages like "El disco está lleno" match the
    // expected words.
    outcome.output = QString::fromUtf8(process.readAll());
    return outcome;
}

tst_localserver::Outcome tst_localserver::client(const QString& socket, const QString& sql, const QStringList& options,
                                                 bool asNobody)
{
    // --no-defaults keeps option files from changing the connection. -N drops column headers, so a
    // single value prints as "0\n". Extra options go before -e. Without -u, the client logs in
    // under the name of the account running it.
    return execute(QStringList{QStringLiteral("mariadb"), QStringLiteral("--no-defaults"), QStringLiteral("-N"),
                               QStringLiteral("-S"), socket}
                       + options + QStringList{QStringLiteral("-e"), sql},
                   asNobody);
}

QString tst_localserver::testServerProgram()
{
    return qEnvironmentVariable("TARQUEL_BINARY_DIR") + QStringLiteral("/tests/tarquel_testserver");
}

int tst_localserver::fileMode(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask keeps the permission bits plus setuid, setgid and sticky, and drops the file type.
    // An owner-only folder therefore gives 0700, not 040700.
    return int(info.st_mode & 07777);
}

void tst_localserver::firstStartCreatesTheSchemaAndLaterStartsReuseIt()
{
    QTemporaryDir home;
    {
        // The scope destroys this server before the second LocalServer is built on the same
        // folder.
        LocalServer server(home.path());
        QVERIFY2(server.start(), qPrintable(server.errorMessage()));
        QVERIFY(server.startedHere());
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/mariadb/mysql")));
        // QCOMPARE on lists needs the exact names in this exact order, so adding or renaming a
        // table breaks this check.
        QCOMPARE(run(server.socketPath(), {QStringLiteral("SHOW TABLES")}),
                 (QStringList{"anulados", "articulos", "articulosalergenos", "clientes", "clientesdetalles",
                              "clientesxarticulos", "diario", "diarioitems", "diariomotivos", "operaciones",
                              "preciosventa"}));
        // The non-ASCII name checks that accented text survives the trip through the server and
        // back after a restart.
        run(server.socketPath(), {QStringLiteral("INSERT INTO clientes VALUES (NULL,'Núñez','',0.00,0.00,'Otros')")});
        server.stop();
        // After stop, the socket must not answer, so the next start has to launch a server of its
        // own.
        QVERIFY(!LocalServer::answers(server.socketPath()));
    }
    LocalServer again(home.path());
    QVERIFY2(again.start(), qPrintable(again.errorMessage()));
    // The row written before the stop shows the second start reused the data folder rather than
    // creating the schema again.
    QCOMPARE(run(again.socketPath(), {QStringLiteral("SELECT nombre FROM clientes")}), QStringList{"Núñez"});
}

void tst_localserver::keysAreNeverGivenTwiceAcrossRestarts()
{
    QTemporaryDir home;
    LocalServer server(home.path());
    QVERIFY2(server.start(), qPrintable(server.errorMessage()));
    const QString insert = QStringLiteral("INSERT INTO articulos VALUES (NULL,'1','a','1')");
    // Three inserts get ids 1, 2 and 3; deleting 3 leaves a maximum of 2. After the restart, the
    // next insert must get 4, not 3. That proves the key counter survives the restart instead of
    // being rebuilt from the highest remaining id.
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
        // The second object finds the first server answering on the shared socket. start reports
        // success without launching anything, and startedHere stays false.
        QVERIFY(second.start());
        QVERIFY(!second.startedHere());
    }
    // The second object's destructor has already run here, so this checks that destroying an
    // object that did not start the server leaves the server up.
    QVERIFY(LocalServer::answers(first.socketPath()));
}

void tst_localserver::startsAfterAnUncleanEnd()
{
    QTemporaryDir home;
    LocalServer detached(home.path(), LocalServer::Lifetime::Detached);
    QVERIFY2(detached.start(), qPrintable(detached.errorMessage()));
    QFile pidFile(detached.pidPath());
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    // trimmed drops the trailing newline. toInt gives 0 for text that is not a number, which the
    // next check rejects.
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
    QVERIFY(pid > 0);
    // A crash leaves the socket and pid files behind.
    ::kill(pid, SIGKILL);
    QTRY_VERIFY(!LocalServer::answers(detached.socketPath()));
    // Signal 0 only tests whether the process exists. kill fails once the process is gone, and the
    // wait is up to 10000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 10000);
    // The leftover pid file, plus the socket file the comment above names, is the state the next
    // start must cope with.
    QVERIFY(QFile::exists(detached.pidPath()));

    LocalServer next(home.path());
    QVERIFY2(next.start(), qPrintable(next.errorMessage()));
    QVERIFY(next.startedHere());
    // A count of 0 from the killed server's data folder shows the new server reopened that folder
    // and the schema is intact.
    QCOMPARE(run(next.socketPath(), {QStringLiteral("SELECT COUNT(*) FROM clientes")}), QStringList{"0"});
}

void tst_localserver::aServerThatWillNotStartIsReported()
{
    QTemporaryDir home;
    // A data folder that looks made but holds no usable system tables.
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/mariadb/mysql")));
    // ibdata1 is the InnoDB system tablespace file. Filling it with 1024 bytes of 'x' makes the
    // folder look initialized, so no new schema is made, yet the server cannot open it.
    QFile broken(home.path() + QStringLiteral("/mariadb/ibdata1"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(1024, 'x'));
    broken.close();

    LocalServer server(home.path());
    QVERIFY(!server.start());
    // The error must name the server's log file, where the real cause is written.
    QVERIFY(server.errorMessage().contains(server.logPath()));
    QVERIFY(!LocalServer::answers(server.socketPath()));
}

void tst_localserver::anUnusableFolderIsReported()
{
    QTemporaryDir home;
    QFile file(home.path() + QStringLiteral("/not-a-folder"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder below a regular file cannot be created, and the error must name the blocking path
    // component.
    LocalServer server(file.fileName() + QStringLiteral("/tarquel"));
    QVERIFY(!server.start());
    QVERIFY(server.errorMessage().contains(QStringLiteral("not-a-folder")));
}

void tst_localserver::onlyTheOperatorsAccountGetsIn()
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("needs root and setpriv to act as another account");
    QTemporaryDir home;
    // The temporary home is opened to others, so the only barrier nobody meets on the way to the
    // socket is the tarquel folder itself.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString folder = home.path() + QStringLiteral("/tarquel");
    LocalServer server(folder);
    QVERIFY2(server.start(), qPrintable(server.errorMessage()));

    // The folder with the socket and the data is closed to everybody else.
    QCOMPARE(fileMode(folder), 0700);
    QCOMPARE(QFileInfo(server.socketPath()).absolutePath(), folder);
    // This runs as nobody, asking for root, while the folder is still owner-only. The test
    // requires a nonzero exit and 2002 in the output.
    const Outcome blocked = client(server.socketPath(), QStringLiteral("SELECT 1"), {QStringLiteral("-uroot")}, true);
    QVERIFY2(blocked.exitCode != 0 && blocked.output.contains(QStringLiteral("2002")), qPrintable(blocked.output));

    // The operator's own account gets in with the plain client and no password.
    const Outcome own = client(server.socketPath(), QStringLiteral("SELECT COUNT(*) FROM tarquel.clientes"));
    QVERIFY2(own.exitCode == 0, qPrintable(own.output));
    QCOMPARE(own.output.trimmed(), QStringLiteral("0"));

    // Even with the folder opened up, another account is refused as root and as itself.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    // Both logins are tried as nobody: once asking for root, and once under its own name with no
    // -u.
    for (const QStringList& login : {QStringList{QStringLiteral("-uroot")}, QStringList{}}) {
        const Outcome refused = client(server.socketPath(), QStringLiteral("SELECT 1"), login, true);
        QVERIFY2(refused.exitCode != 0 && refused.output.contains(QStringLiteral("Access denied")),
                 qPrintable(refused.output));
    }
    // Apart from mariadb.sys, no account may have an empty authentication string with the
    // native-password plugin or with no plugin set.
    QCOMPARE(run(server.socketPath(), {QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User <> 'mariadb.sys' "
                                                      "AND authentication_string = '' "
                                                      "AND plugin IN ('', 'mysql_native_password')")}),
             QStringList{"0"});
}

void tst_localserver::theServerTouchesNoFileOutsideItsFolder()
{
    QTemporaryDir home;
    LocalServer server(home.path() + QStringLiteral("/tarquel"));
    QVERIFY2(server.start(), qPrintable(server.errorMessage()));
    // secure_file_priv reads back with a trailing slash, so the expected folder gets '/' appended.
    QCOMPARE(run(server.socketPath(), {QStringLiteral("SELECT @@secure_file_priv")}),
             QStringList{server.fileExchangeDir() + QLatin1Char('/')});
    QVERIFY(QFileInfo(server.fileExchangeDir()).isDir());
    QCOMPARE(run(server.socketPath(), {QStringLiteral("SELECT @@local_infile")}), QStringList{"0"});

    const QString outside = home.path() + QStringLiteral("/fuera.txt");
    try {
        // The target is in the temporary home but outside the server's folder, so the server must
        // reject it and run must throw.
        run(server.socketPath(), {QStringLiteral("SELECT 1 INTO OUTFILE '%1'").arg(outside)});
        // This line is reached only if the write was not refused.
        QFAIL("a file was written outside the server's folder");
    } catch (const DbError& error) {
        QCOMPARE(error.number(), 1290);  // running with --secure-file-priv
    }
    // The file must be absent even though the statement already failed.
    QVERIFY(!QFile::exists(outside));
}

void tst_localserver::aFolderOfAnEarlierVersionIsClosedKeepingItsData()
{
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/tarquel");
    {
        LocalServer server(folder);
        QVERIFY2(server.start(), qPrintable(server.errorMessage()));
        // As earlier versions left it: root and more with no password, the folder open to all.
        run(server.socketPath(), {QStringLiteral("INSERT INTO clientes VALUES (NULL,'Ñandú','',0.00,0.00,'Otros')"),
                                  QStringLiteral("ALTER USER root@localhost IDENTIFIED VIA mysql_native_password USING ''"),
                                  QStringLiteral("CREATE USER root@'127.0.0.1'"),
                                  QStringLiteral("CREATE USER ''@localhost")});
        server.stop();
        // The folder is reopened after the stop, as an earlier version would have left it.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    }
    LocalServer again(folder);
    // This start must close the folder and remove the passwordless and anonymous accounts while
    // keeping the row.
    QVERIFY2(again.start(), qPrintable(again.errorMessage()));
    QCOMPARE(fileMode(folder), 0700);
    QCOMPARE(run(again.socketPath(), {QStringLiteral("SELECT nombre FROM clientes")}), QStringList{"Ñandú"});
    QCOMPARE(run(again.socketPath(), {QStringLiteral("SELECT CONCAT(User, '@', Host) FROM mysql.user "
                                                     "WHERE User <> 'mariadb.sys' AND authentication_string = '' "
                                                     "AND plugin IN ('', 'mysql_native_password')")}),
             QStringList{});
    QCOMPARE(run(again.socketPath(), {QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ''")}), QStringList{"0"});
}

void tst_localserver::anotherAccountGetsAServerOfItsOwn_data()
{
    QTest::addColumn<bool>("earlierFolder");
    // Each row runs the test once, either on a new folder or on one left as an earlier version
    // left it.
    QTest::newRow("new folder") << false;
    QTest::newRow("folder of an earlier version") << true;
}

void tst_localserver::anotherAccountGetsAServerOfItsOwn()
{
    // An operator who is not root: the server lets that account in by name, with no password.
    QFETCH(bool, earlierFolder);
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("needs root and setpriv to act as another account");
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/tarquel");
    QString articles = QStringLiteral("0");
    if (earlierFolder) {
        // Made as earlier versions made it: only root, with an empty password.
        LocalServer earlier(folder);
        QVERIFY2(earlier.start(), qPrintable(earlier.errorMessage()));
        // The old folder gets one row and a passwordless root, so the later count must read 1.
        run(earlier.socketPath(), {QStringLiteral("INSERT INTO articulos VALUES (NULL,'7','Té','1')"),
                                   QStringLiteral("ALTER USER root@localhost IDENTIFIED VIA mysql_native_password USING ''")});
        earlier.stop();
        articles = QStringLiteral("1");
        // The existing data is handed to nobody, because the helper below runs the server as that
        // account.
        const Outcome given = execute({QStringLiteral("chown"), QStringLiteral("-R"), QStringLiteral("nobody:nogroup"), folder});
        QVERIFY2(given.exitCode == 0, qPrintable(given.output));
    }
    QVERIFY(::chown(QFile::encodeName(home.path()).constData(), 65534, 65534) == 0);
    // The helper is started as nobody. Its socket is expected at mariadb.sock inside the folder.
    const Outcome started = execute({testServerProgram(), QStringLiteral("start-private"), folder}, true);
    QVERIFY2(started.exitCode == 0, qPrintable(started.output));
    const QString socket = folder + QStringLiteral("/mariadb.sock");
    const Outcome own = client(socket, QStringLiteral("SELECT CURRENT_USER(), COUNT(*) FROM tarquel.articulos"), {}, true);
    // With -N, the two columns come back separated by a tab, for example "nobody@localhost\t0" on
    // a new folder.
    QCOMPARE(own.output.trimmed(), QStringLiteral("nobody@localhost\t") + articles);
    const Outcome asRoot = client(socket, QStringLiteral("SELECT 1"), {QStringLiteral("-uroot")}, true);
    // Asking for root as nobody must fail, including on the old folder that had a passwordless
    // root.
    QVERIFY2(asRoot.exitCode != 0, qPrintable(asRoot.output));
    // The stop runs under the same account that started the server.
    const Outcome stopped = execute({testServerProgram(), QStringLiteral("stop"), folder}, true);
    QVERIFY2(stopped.exitCode == 0, qPrintable(stopped.output));
}

void tst_localserver::aStalePidOfAnotherServerIsLeftAlone()
{
    QTemporaryDir otherHome;
    LocalServer other(otherHome.path(), LocalServer::Lifetime::Detached);
    QVERIFY2(other.start(), qPrintable(other.errorMessage()));
    QFile otherPid(other.pidPath());
    QVERIFY(otherPid.open(QIODevice::ReadOnly));
    // The raw bytes, newline included, are kept so they can be written unchanged into the other
    // folder's pid file.
    const QByteArray pid = otherPid.readAll();

    // After a power cut this folder's pid file names a number that another server now has.
    QTemporaryDir home;
    LocalServer server(home.path());
    QVERIFY2(server.start(), qPrintable(server.errorMessage()));
    server.stop();
    QFile stale(server.pidPath());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // This folder's pid file now names a live process that belongs to the other server.
    stale.write(pid);
    stale.close();

    // The start must not take the live pid as its own server or stop it. startedHere shows it
    // launched a fresh one.
    QVERIFY2(server.start(), qPrintable(server.errorMessage()));
    QVERIFY(server.startedHere());
    QVERIFY(LocalServer::answers(other.socketPath()));
    // Signal 0 succeeds only while the other server's process still exists.
    QVERIFY(::kill(pid_t(pid.trimmed().toInt()), 0) == 0);
    server.stop();
    // stopAny shuts down the detached server that nobody owns in this test. It must report
    // success.
    QVERIFY(other.stopAny());
}

void tst_localserver::aFolderThatCannotBeWrittenIsNamed_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("words");
    // "how" picks the failure to cause, and "words" is the message the helper must print for it.
    QTest::newRow("no right to write") << "account" << "No se puede escribir en la carpeta";
    QTest::newRow("read-only disk") << "read-only" << "No se puede escribir en la carpeta";
    QTest::newRow("full disk") << "full" << "El disco está lleno";
}

void tst_localserver::aFolderThatCannotBeWrittenIsNamed()
{
    QFETCH(QString, how);
    QFETCH(QString, words);
    if (::geteuid() != 0)
        QSKIP("needs root to set the folder up");
    QTemporaryDir home;
    // The home is opened so the helper, run as nobody in the account case, can reach folders
    // inside it.
    QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
    const QString mount = home.path() + QStringLiteral("/disco");
    QVERIFY(QDir().mkpath(mount));
    const QString folder = mount + QStringLiteral("/tarquel");
    // A log with an old, unrelated error must not be what the operator is sent to.
    if (how != QLatin1String("full")) {
        QVERIFY(QDir().mkpath(folder));
        QFile log(folder + QStringLiteral("/mariadb.err"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("2020-01-01  0:00:00 0 [ERROR] Something long ago\n");
    }
    Outcome outcome;
    if (how == QLatin1String("account")) {
        // The folder was made by root, so the helper run as nobody is refused when it tries to
        // write there.
        outcome = execute({testServerProgram(), QStringLiteral("start-private"), folder}, true);
    } else {
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("needs unshare for a mount of its own");
        // "$1" is the mount point, passed after "sh" as $0. The full case mounts a 2 MB tmpfs. The
        // read-only case bind-mounts the folder onto itself and then remounts that bind read-only.
        const QString mountCommand = how == QLatin1String("full")
                                         ? QStringLiteral("mount -t tmpfs -o size=2m tmpfs \"$1\"")
                                         : QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\"");
        // A trial run in a throwaway mount namespace checks that mounting works here. That
        // namespace ends with the shell, so nothing stays mounted.
        const Outcome probe = execute({QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"),
                                       QStringLiteral("-c"), mountCommand, QStringLiteral("sh"), mount});
        if (probe.exitCode != 0)
            QSKIP("no mount namespace here");
        // The same mount is made again, and exec then runs the helper ("$2") on the folder ("$3")
        // inside that namespace.
        outcome = execute({QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                           mountCommand + QStringLiteral(" && exec \"$2\" start-private \"$3\""), QStringLiteral("sh"), mount,
                           testServerProgram(), folder});
    }
    // Exactly 1 is required, so a crash or timeout (-1) also fails this check.
    QVERIFY2(outcome.exitCode == 1, qPrintable(outcome.output));
    QVERIFY2(outcome.output.contains(words), qPrintable(outcome.output));
    QVERIFY2(outcome.output.contains(folder), qPrintable(outcome.output));
    // The helper must report the real failure, not quote the stale error line from the old log.
    QVERIFY2(!outcome.output.contains(QStringLiteral("long ago")), qPrintable(outcome.output));
}

QTEST_GUILESS_MAIN(tst_localserver)
#include "tst_localserver.moc"
