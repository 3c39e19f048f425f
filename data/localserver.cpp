/*
 * Runs a private MariaDB server whose data directory, socket, pid file and error log all sit under
 * one base folder, and which is reached only through its Unix socket. start first checks whether a
 * server already answers on that socket. Otherwise it clears what an earlier server left behind,
 * creates the data directory if it is not set up yet, launches mariadbd and waits for the socket
 * to answer. On a first start it then loads the schema. With Lifetime::WithProgram the server is a
 * QProcess child that gets SIGTERM when this program dies and is stopped by the destructor;
 * otherwise it runs detached and its pid is kept for stop. Every failure stores its message
 * through fail and makes start return false.
 */
#include "data/localserver.h"

#include "data/dberror.h"
#include "data/schema.h"
#include "data/socketgreeting.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Timeouts in milliseconds: two minutes for mariadb-install-db and for the socket to answer, one
// minute for a server to end after SIGTERM.
constexpr int startTimeoutMs = 120000;
constexpr int stopTimeoutMs = 60000;

bool processAlive(qint64 pid)
{
    // Signal 0 only probes whether the process exists; the pid > 0 test keeps 0 (no pid file) and
    // negatives, which kill would take as process groups, from being probed.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// True when the process is a MariaDB server (so that a recycled pid is never signalled).
bool isMariadbProcess(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return false;
    const QByteArray name = comm.readAll().trimmed();
    return name == "mariadbd" || name == "mysqld";
}

bool waitForExit(qint64 pid, int timeoutMs)
{
    // Polls every 50 ms and returns whether the process had gone by the deadline.
    QDeadlineTimer deadline(timeoutMs);
    while (processAlive(pid) && !deadline.hasExpired())
        QThread::msleep(50);
    return !processAlive(pid);
}

QString findProgram(const QString& name)
{
    // PATH is searched first, then /usr/sbin and /usr/bin, which may hold the server programs
    // without being on PATH.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return found;
}

} // namespace

LocalServer::LocalServer(const QString& baseDir, Lifetime lifetime)
    : baseDir_(baseDir), lifetime_(lifetime)
{
}

LocalServer::~LocalServer()
{
    // A detached server outlives this object; only a child server is stopped here.
    if (lifetime_ == Lifetime::WithProgram)
        stop();
}

QString LocalServer::socketPath() const { return baseDir_ + QStringLiteral("/mariadb.sock"); }
QString LocalServer::dataDir() const { return baseDir_ + QStringLiteral("/mariadb"); }
QString LocalServer::logPath() const { return baseDir_ + QStringLiteral("/mariadb.err"); }
QString LocalServer::pidPath() const { return baseDir_ + QStringLiteral("/mariadb.pid"); }

bool LocalServer::answers(const QString& socketPath)
{
    return SocketGreeting::received(socketPath, 2000, 5000);
}

bool LocalServer::start()
{
    errorMessage_.clear();
    // A server that already answers is used as it stands, and startedHere_ stays false, so stop
    // leaves it running.
    if (answers(socketPath()))
        return true;
    if (!QDir().mkpath(baseDir_))
        return fail(QStringLiteral("No se pudo crear la carpeta %1.").arg(baseDir_));
    removeLeftovers();
    // The mysql system schema marks a data directory already set up; without it the directory is
    // created afresh and, once the server runs, given the program's tables.
    const bool firstStart = !QDir(dataDir() + QStringLiteral("/mysql")).exists();
    if (firstStart && !initialise())
        return false;
    if (!launch())
        return false;
    startedHere_ = true;
    return !firstStart || loadSchema();
}

bool LocalServer::fail(const QString& what)
{
    errorMessage_ = what;
    return false;
}

QStringList LocalServer::userOption() const
{
    // mariadbd refuses to run as root unless it is told to.
    if (::geteuid() != 0)
        return {};
    return {QStringLiteral("--user=root")};
}

// A server left behind by an unclean end that no longer answers holds the data directory's
// locks: stop it. Stale socket and pid files are removed.
void LocalServer::removeLeftovers()
{
    // No pid file, or text that is not a number, gives 0, which processAlive treats as no server.
    const qint64 pid = pidFromFile();
    if (processAlive(pid) && isMariadbProcess(pid)) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        // SIGTERM first for a clean shutdown; SIGKILL only after a minute, then up to five more
        // seconds for the process to go.
        if (!waitForExit(pid, stopTimeoutMs))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        waitForExit(pid, 5000);
    }
    // These files are removed whether or not an old server was found, so the new server creates
    // its own.
    QFile::remove(socketPath());
    QFile::remove(socketPath() + QStringLiteral(".lock"));
    QFile::remove(pidPath());
}

qint64 LocalServer::pidFromFile() const
{
    QFile file(pidPath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

bool LocalServer::initialise()
{
    const QString installDb = findProgram(QStringLiteral("mariadb-install-db"));
    if (installDb.isEmpty())
        return fail(QStringLiteral("No se encontró mariadb-install-db: instale el paquete mariadb-server."));
    // Removes a partial directory from an earlier failed run, which would otherwise count as not
    // set up yet because it has no mysql folder.
    QDir(dataDir()).removeRecursively();
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(installDb, QStringList{
        QStringLiteral("--no-defaults"),
        QStringLiteral("--datadir=") + dataDir(),
        QStringLiteral("--auth-root-authentication-method=normal"),
        QStringLiteral("--skip-test-db"),
        QStringLiteral("--skip-name-resolve"),
    } + userOption());
    if (!install.waitForFinished(startTimeoutMs) || install.exitStatus() != QProcess::NormalExit
        || install.exitCode() != 0) {
        // The install output is appended to the server's log, the file the message points to, and
        // the half-made directory goes so the next start sets it up again.
        QFile log(logPath());
        if (log.open(QIODevice::Append))
            log.write(install.readAll());
        QDir(dataDir()).removeRecursively();
        return fail(QStringLiteral("No se pudo crear la base de datos en %1. Vea el registro %2.")
                        .arg(dataDir(), logPath()));
    }
    return true;
}

bool LocalServer::launch()
{
    const QString mariadbd = findProgram(QStringLiteral("mariadbd"));
    if (mariadbd.isEmpty())
        return fail(QStringLiteral("No se encontró el servidor mariadbd: instale el paquete mariadb-server."));
    // --skip-networking leaves the socket as the only way in; --no-defaults keeps the system's
    // option files out; extraOptions_ are appended after the fixed options.
    const QStringList arguments = QStringList{
        QStringLiteral("--no-defaults"),
        QStringLiteral("--datadir=") + dataDir(),
        QStringLiteral("--socket=") + socketPath(),
        QStringLiteral("--pid-file=") + pidPath(),
        QStringLiteral("--log-error=") + logPath(),
        QStringLiteral("--skip-networking"),
        QStringLiteral("--character-set-server=utf8mb4"),
        QStringLiteral("--collation-server=utf8mb4_unicode_ci"),
    } + userOption() + extraOptions_;

    qint64 pid = 0;
    if (lifetime_ == Lifetime::WithProgram) {
        // The server receives SIGTERM (a clean shutdown) when this program dies in any way.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.setStandardOutputFile(QProcess::nullDevice());
        // stderr is appended to the same file the server writes with --log-error.
        process_.setStandardErrorFile(logPath(), QIODevice::Append);
        process_.start(mariadbd, arguments);
        if (!process_.waitForStarted(10000))
            return fail(QStringLiteral("No se pudo iniciar el servidor mariadbd. Vea el registro %1.").arg(logPath()));
        pid = process_.processId();
    } else {
        QProcess detached;
        detached.setProgram(mariadbd);
        detached.setArguments(arguments);
        detached.setStandardOutputFile(QProcess::nullDevice());
        detached.setStandardErrorFile(logPath(), QIODevice::Append);
        if (!detached.startDetached(&pid))
            return fail(QStringLiteral("No se pudo iniciar el servidor mariadbd. Vea el registro %1.").arg(logPath()));
        // Kept so that stop can signal a server that is not a child of this process.
        detachedPid_ = pid;
    }
    return waitUntilReady(pid);
}

bool LocalServer::waitUntilReady(qint64 pid)
{
    QDeadlineTimer deadline(startTimeoutMs);
    while (!deadline.hasExpired()) {
        if (answers(socketPath()))
            return true;
        // The wait ends as soon as the server process has gone, since its socket will then never
        // answer.
        if (lifetime_ == Lifetime::WithProgram ? process_.state() == QProcess::NotRunning : !processAlive(pid))
            break;
        if (lifetime_ == Lifetime::WithProgram)
            process_.waitForFinished(100);
        else
            QThread::msleep(100);
    }
    // A server that started but never answered is stopped rather than left holding the data
    // directory.
    stop();
    return fail(QStringLiteral("El servidor de base de datos no arrancó. Vea el registro %1.").arg(logPath()));
}

bool LocalServer::loadSchema()
{
    // A unique connection name keeps this short-lived connection apart from any other named
    // connection.
    const QString name = QStringLiteral("tarquel-schema-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socketPath());
        try {
            if (!db.open())
                throw DbError::from(db.lastError());
            Schema::load(db);
        } catch (const DbError& error) {
            errorMessage_ = QStringLiteral("No se pudieron crear las tablas (%1: %2).").arg(error.number()).arg(error.text());
            ok = false;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // A failed schema load stops the server and deletes the data directory, so the next start
    // takes the first-start path and loads the schema again.
    if (!ok) {
        stop();
        QDir(dataDir()).removeRecursively();
    }
    return ok;
}

void LocalServer::stop()
{
    // A server that this object neither started nor tracks is left alone.
    if (!startedHere_ && process_.state() == QProcess::NotRunning && detachedPid_ == 0)
        return;
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(stopTimeoutMs)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    } else if (detachedPid_ > 0 && processAlive(detachedPid_)) {
        ::kill(static_cast<pid_t>(detachedPid_), SIGTERM);
        waitForExit(detachedPid_, stopTimeoutMs);
    }
    // Both are cleared so that a second call to stop returns at once.
    detachedPid_ = 0;
    startedHere_ = false;
}

bool LocalServer::stopAny()
{
    // Stops whatever server the pid file names, whether started here or not; true when none runs
    // or it ended within a minute.
    const qint64 pid = pidFromFile();
    if (!processAlive(pid) || !isMariadbProcess(pid))
        return true;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    return waitForExit(pid, stopTimeoutMs);
}
