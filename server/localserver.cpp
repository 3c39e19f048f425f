// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/localserver.h"

#include "db/dberror.h"
#include "core/osaccount.h"
#include "db/schema.h"
#include "server/serveraccess.h"
#include "server/serverfolder.h"
#include "server/serverprocess.h"
#include "server/socketgreeting.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int startTimeoutMs = 120000;
constexpr int stopTimeoutMs = 60000;

QString findProgram(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return found;
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

QString cannotMake(const QString& dataDir)
{
    return QStringLiteral("No se pudo crear la base de datos en %1").arg(dataDir);
}

// The scripts, shipped with the server, that make its own system tables (accounts, privileges,
// statistics, time zones' tables). The help texts, the sys schema's diagnostic views and the
// GIS procedures that the installer also loads are left out: the program uses none of them,
// and loading them took a fifth of a first start.
const QStringList systemTableScripts{QStringLiteral("mysql_system_tables.sql"),
                                     QStringLiteral("mysql_performance_tables.sql"),
                                     QStringLiteral("mysql_system_tables_data.sql")};

// Where the server package keeps those scripts: beside its programs, under share/.
QString systemTablesFolder(const QString& mariadbd)
{
    QDir prefix = QFileInfo(mariadbd).absoluteDir();
    prefix.cdUp();
    for (const QString& name : {QStringLiteral("share/mariadb"), QStringLiteral("share/mysql")}) {
        const QString folder = prefix.filePath(name);
        const bool complete = std::all_of(systemTableScripts.begin(), systemTableScripts.end(),
                                          [&](const QString& script) { return QFile::exists(folder + QLatin1Char('/') + script); });
        if (complete)
            return folder;
    }
    return {};
}

} // namespace

LocalServer::LocalServer(const QString& baseDir, Lifetime lifetime)
    : baseDir_(QDir::cleanPath(baseDir)), lifetime_(lifetime)
{
}

LocalServer::~LocalServer()
{
    if (lifetime_ == Lifetime::WithProgram)
        stop();
}

QString LocalServer::socketPath() const { return baseDir_ + QStringLiteral("/mariadb.sock"); }
QString LocalServer::dataDir() const { return baseDir_ + QStringLiteral("/mariadb"); }
QString LocalServer::logPath() const { return baseDir_ + QStringLiteral("/mariadb.err"); }
QString LocalServer::pidPath() const { return baseDir_ + QStringLiteral("/mariadb.pid"); }
QString LocalServer::fileExchangeDir() const { return baseDir_ + QStringLiteral("/archivos"); }

bool LocalServer::answers(const QString& socketPath)
{
    return SocketGreeting::received(socketPath, 2000, 5000);
}

bool LocalServer::start()
{
    errorMessage_.clear();
    // The folder is closed to other accounts before anything else, also on folders that
    // earlier versions left open.
    if (const QString problem = ServerFolder::makePrivate(baseDir_); !problem.isEmpty())
        return fail(problem);
    if (answers(socketPath()))
        return true;
    if (const QString problem = ServerFolder::checkWritable(baseDir_); !problem.isEmpty())
        return fail(problem);
    removeLeftovers();
    const bool firstStart = !QDir(dataDir() + QStringLiteral("/mysql")).exists();
    if (firstStart && !initialise())
        return false;
    if (const QString problem = ServerFolder::makePrivate(fileExchangeDir()); !problem.isEmpty())
        return fail(problem);
    if (!launch())
        return false;
    startedHere_ = true;
    return prepareAccounts(firstStart);
}

bool LocalServer::revive()
{
    errorMessage_.clear();
    if (answers(socketPath()))
        return true;
    // A server of ours that still runs but no longer answers is replaced.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(1000))
        stop();
    startedHere_ = false;
    return start();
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

// A server of this folder left behind by an unclean end that no longer answers holds the
// data directory's locks: stop it. A pid file may be older than the last power cut and name a
// process that has nothing to do with this folder: such a process is left alone. Stale socket
// and pid files are removed.
void LocalServer::removeLeftovers()
{
    const qint64 pid = pidFromFile();
    if (ServerProcess::alive(pid) && ServerProcess::servesDataDir(pid, dataDir())) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (!ServerProcess::waitForExit(pid, stopTimeoutMs))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        ServerProcess::waitForExit(pid, 5000);
    }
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
    QDir(dataDir()).removeRecursively();
    const QString mariadbd = findProgram(QStringLiteral("mariadbd"));
    const QString scripts = mariadbd.isEmpty() ? QString() : systemTablesFolder(mariadbd);
    return scripts.isEmpty() ? installWithScript() : bootstrap(mariadbd, scripts);
}

// The system tables made by the server itself in its bootstrap mode, from the package's own
// scripts: root and the operator's account, both let in only by the socket's peer check.
bool LocalServer::bootstrap(const QString& mariadbd, const QString& scriptsFolder)
{
    if (!QDir().mkpath(dataDir()) || !QFile::setPermissions(dataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return fail(diagnose(cannotMake(dataDir()), fileSize(logPath())));
    QByteArray sql = "CREATE DATABASE IF NOT EXISTS mysql;\nUSE mysql;\nSET @auth_root_socket="
                     + ServerAccess::quoted(OsAccount::name()).toUtf8() + ";\n";
    for (const QString& script : systemTableScripts) {
        QFile file(scriptsFolder + QLatin1Char('/') + script);
        if (!file.open(QIODevice::ReadOnly))
            return installWithScript();
        sql += file.readAll();
        sql += '\n';
    }
    return runSetUp(mariadbd,
                    {QStringLiteral("--no-defaults"), QStringLiteral("--bootstrap"), QStringLiteral("--silent-startup"),
                     QStringLiteral("--datadir=") + dataDir(), QStringLiteral("--log-warnings=0"),
                     QStringLiteral("--enforce-storage-engine="), QStringLiteral("--max_allowed_packet=8M"),
                     QStringLiteral("--net_buffer_length=16K")},
                    sql);
}

// The server package's installer, where its scripts are not found beside the server.
bool LocalServer::installWithScript()
{
    const QString installDb = findProgram(QStringLiteral("mariadb-install-db"));
    if (installDb.isEmpty())
        return fail(QStringLiteral("No se encontró mariadb-install-db: instale el paquete mariadb-server-core."));
    // root and the operator's own account, both let in only by the socket's peer check.
    return runSetUp(installDb, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dataDir(),
                                QStringLiteral("--auth-root-authentication-method=socket"),
                                QStringLiteral("--auth-root-socket-user=") + OsAccount::name(),
                                QStringLiteral("--skip-test-db"), QStringLiteral("--skip-name-resolve")});
}

// Runs a program that makes the data directory, given `input` to read. When it fails, what it
// said goes to the log, the half-made directory is removed and the cause is reported.
bool LocalServer::runSetUp(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    const qint64 logStart = fileSize(logPath());
    QProcess setUp;
    setUp.setProcessChannelMode(QProcess::MergedChannels);
    setUp.start(program, arguments + userOption());
    if (setUp.waitForStarted(10000)) {
        setUp.write(input);
        setUp.closeWriteChannel();
    }
    if (setUp.waitForFinished(startTimeoutMs) && setUp.exitStatus() == QProcess::NormalExit && setUp.exitCode() == 0)
        return true;
    if (setUp.state() != QProcess::NotRunning) {
        setUp.kill();
        setUp.waitForFinished(5000);
    }
    QFile log(logPath());
    if (log.open(QIODevice::Append))
        log.write(setUp.readAll());
    QDir(dataDir()).removeRecursively();
    return fail(diagnose(cannotMake(dataDir()), logStart));
}

bool LocalServer::launch()
{
    const QString mariadbd = findProgram(QStringLiteral("mariadbd"));
    if (mariadbd.isEmpty())
        return fail(QStringLiteral("No se encontró el servidor mariadbd: instale el paquete mariadb-server-core."));
    const QStringList arguments = QStringList{
        QStringLiteral("--no-defaults"),
        QStringLiteral("--datadir=") + dataDir(),
        QStringLiteral("--socket=") + socketPath(),
        QStringLiteral("--pid-file=") + pidPath(),
        QStringLiteral("--log-error=") + logPath(),
        QStringLiteral("--skip-networking"),
        // The server reads and writes files only here, never elsewhere with the operator's rights.
        QStringLiteral("--secure-file-priv=") + fileExchangeDir(),
        QStringLiteral("--local-infile=0"),
        QStringLiteral("--character-set-server=utf8mb4"),
        QStringLiteral("--collation-server=utf8mb4_unicode_ci"),
    } + userOption() + extraOptions_;

    logStart_ = fileSize(logPath());
    qint64 pid = 0;
    if (lifetime_ == Lifetime::WithProgram) {
        // The server receives SIGTERM (a clean shutdown) when the thread that starts it ends,
        // and so when this program dies in any way.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(logPath(), QIODevice::Append);
        process_.start(mariadbd, arguments);
        if (!process_.waitForStarted(10000))
            return fail(QStringLiteral("No se pudo iniciar el servidor %1.").arg(mariadbd));
        pid = process_.processId();
    } else {
        QProcess detached;
        detached.setProgram(mariadbd);
        detached.setArguments(arguments);
        detached.setStandardOutputFile(QProcess::nullDevice());
        detached.setStandardErrorFile(logPath(), QIODevice::Append);
        if (!detached.startDetached(&pid))
            return fail(QStringLiteral("No se pudo iniciar el servidor %1.").arg(mariadbd));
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
        if (lifetime_ == Lifetime::WithProgram ? process_.state() == QProcess::NotRunning : !ServerProcess::alive(pid))
            break;
        // Short steps: the menu waits for this once the operator has pressed the key.
        if (lifetime_ == Lifetime::WithProgram)
            process_.waitForFinished(20);
        else
            QThread::msleep(20);
    }
    stop();
    return fail(diagnose(QStringLiteral("El servidor de base de datos no arrancó"), logStart_));
}

// What went wrong, in the operator's words where the folder or the disk is the cause;
// otherwise the server's own first error of this attempt and where the whole log is.
QString LocalServer::diagnose(const QString& what, qint64 logStart) const
{
    for (const QString& folder : {baseDir_, dataDir()}) {
        if (!QFileInfo(folder).isDir())
            continue;
        if (const QString problem = ServerFolder::checkWritable(folder); !problem.isEmpty())
            return problem;
    }
    if (ServerFolder::diskNearlyFull(baseDir_))
        return ServerFolder::diskFull(baseDir_);
    const QString cause = firstLoggedError(logStart);
    if (cause.isEmpty())
        return QStringLiteral("%1. Vea el registro %2.").arg(what, logPath());
    return QStringLiteral("%1: %2\nVea el final del registro %3.").arg(what, cause, logPath());
}

// The first error the server logged since the given offset: older errors in the log belong to
// earlier starts and say nothing about this one.
QString LocalServer::firstLoggedError(qint64 logStart) const
{
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly) || !log.seek(logStart))
        return {};
    while (!log.atEnd()) {
        const QString line = QString::fromUtf8(log.readLine()).trimmed();
        const qsizetype at = line.indexOf(QLatin1String("[ERROR]"));
        if (at >= 0)
            return line.mid(at + 7).trimmed();
    }
    return {};
}

bool LocalServer::prepareAccounts(bool firstStart)
{
    const QString name = QStringLiteral("tarquel-setup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    {
        const QString refused = ServerAccess::open(name, socketPath());
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!refused.isEmpty()) {
            errorMessage_ = refused;
            ok = false;
        } else {
            try {
                ServerAccess::secure(db);
                if (firstStart)
                    Schema::load(db);
            } catch (const DbError& error) {
                errorMessage_ = (firstStart ? QStringLiteral("No se pudieron crear las tablas (%1: %2).")
                                            : QStringLiteral("No se pudieron ajustar las cuentas del servidor (%1: %2)."))
                                    .arg(error.number())
                                    .arg(error.text());
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        stop();
        if (firstStart)
            QDir(dataDir()).removeRecursively();
    }
    return ok;
}

void LocalServer::stop()
{
    if (!startedHere_ && process_.state() == QProcess::NotRunning && detachedPid_ == 0)
        return;
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(stopTimeoutMs)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    } else if (detachedPid_ > 0 && ServerProcess::servesDataDir(detachedPid_, dataDir())) {
        ::kill(static_cast<pid_t>(detachedPid_), SIGTERM);
        ServerProcess::waitForExit(detachedPid_, stopTimeoutMs);
    }
    detachedPid_ = 0;
    startedHere_ = false;
}

bool LocalServer::stopAny()
{
    const qint64 pid = pidFromFile();
    if (!ServerProcess::alive(pid) || !ServerProcess::servesDataDir(pid, dataDir()))
        return true;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    return ServerProcess::waitForExit(pid, stopTimeoutMs);
}
