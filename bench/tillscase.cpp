// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/tillscase.h"

#include "store/pago.h"
#include "db/class1.h"
#include "db/dberror.h"
#include "server/localserver.h"
#include "db/module1.h"
#include "db/operacion.h"
#include "db/sql.h"
#include "store/salesaver.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <random>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The end-of-run check expects exactly this many stored lines per sale done.
constexpr int linesPerSale = 5;
// Each payment offers 2000 whole units; what is settled is this amount minus the change.
constexpr Money paymentAmount = Money::fromUnits(2000 * Money::unitsPerWhole);

// Customers with nothing unpaid in the seeded data (their ids leave a remainder of 1 by 3):
// one of its own for each till and two that every till sells to and takes payments from.
int ownCustomer(int till)
{
    // Till 0 gets 90001, till 1 gets 90004, till 2 gets 90007, so every till has a customer that
    // no other till uses.
    return 90001 + 3 * till;
}
const int sharedCustomers[] = {95002, 95005};

// Ids are plain integers and are written into the IN list directly; e.g. 2 tills give
// "90001,90004,95002,95005".
QString customerList(int tills)
{
    QStringList ids;
    for (const int id : TillsCase::customers(tills))
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

// Each run of several tills has a day of its own, after every seeded day.
QDate dayOf(int tills)
{
    // runTills adds 10 for killed-server runs and 20 for cut-answer runs, so 2 tills under kills
    // use a day 12 days after the base day and every run kind has a day of its own.
    return QDate(2030, 1, 1).addDays(tills);
}

// Wall-clock time, so the span lines printed by separate till processes can be compared with one
// another.
qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Nearest-rank 99th percentile at index ceil(0.99·n)−1: 200 values give index 198, the second
// largest; 50 values give index 49, the largest. Empty gives 0.
double percentile99(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

QSqlQuery run(const QString& statement, const QVariantList& values = {})
{
    // Every check and cleanup runs on the benchmark's own connection, not on a till's.
    return Sql::ejecutar(Module1::conexion().db(), statement, values);
}

double number(const QString& statement, const QVariantList& values = {})
{
    QSqlQuery query = run(statement, values);
    // Returns 0 when no row comes back; COUNT and COALESCE queries always return one.
    return query.next() ? query.value(0).toDouble() : 0;
}

// Takes the run's rows away: its lines (paid or not) and its operations.
void cleanUp(int tills, const QStringList& keys)
{
    // Removes every line dated from the base day on for these customers, whatever its day or paid
    // state, so lines left by earlier runs go too.
    run(QStringLiteral("DELETE FROM clientesxarticulos WHERE fecha>=? AND id_cliente IN (") + customerList(tills)
            + QStringLiteral(")"),
        {QStringLiteral("2030-01-01")});
    // Keys go in chunks of 500, so no statement carries more than 500 placeholders.
    for (qsizetype i = 0; i < keys.size(); i += 500) {
        const QStringList some = keys.mid(i, 500);
        QStringList marks;
        for (qsizetype k = 0; k < some.size(); ++k)
            marks << QStringLiteral("?");
        QVariantList values;
        for (const QString& key : some)
            values << key;
        run(QStringLiteral("DELETE FROM operaciones WHERE clave IN (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
            values);
    }
}

// One report gathers the output of every till of a run.
struct TillReport {
    std::vector<double> sales;
    std::vector<double> payments;
    QStringList doneKeys;
    QStringList failedKeys;
    int pressedAgain = 0;
    int cutAnswers = 0;
    int salesDone = 0;
    double settled = 0;  // amount minus change, over the payments done
    int paymentsDone = 0;
    // Earliest start and latest end over all tills; their difference is the span used for the
    // throughput.
    qint64 firstUs = 0;
    qint64 lastUs = 0;
};

// One line per operation: "sale|pay <ms> ok|failed <key> [settled]", then "span <first> <last>".
void readReport(const QString& output, TillReport& report)
{
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        // "again" marks a repeated press after an unreachable server, and "cut" marks an injected
        // lost answer; neither is an operation.
        if (parts.value(0) == QLatin1String("again")) {
            ++report.pressedAgain;
            continue;
        }
        if (parts.value(0) == QLatin1String("cut")) {
            ++report.cutAnswers;
            continue;
        }
        if (parts.value(0) == QLatin1String("span") && parts.size() == 3) {
            const qint64 first = parts[1].toLongLong();
            // Zero means no span has been seen yet; after that the earliest start wins.
            report.firstUs = report.firstUs == 0 ? first : std::min(report.firstUs, first);
            report.lastUs = std::max(report.lastUs, parts[2].toLongLong());
            continue;
        }
        // Lines too short to be an operation line are ignored.
        if (parts.size() < 4)
            continue;
        const bool sale = parts[0] == QLatin1String("sale");
        const bool ok = parts[2] == QLatin1String("ok");
        (ok ? report.doneKeys : report.failedKeys) << parts[3];
        if (!ok)
            continue;
        (sale ? report.sales : report.payments).push_back(parts[1].toDouble());
        if (sale) {
            ++report.salesDone;
        } else {
            ++report.paymentsDone;
            // The settled amount is the fifth field, and reads as 0 when it is missing.
            report.settled += parts.value(4).toDouble();
        }
    }
}

// Counts rows in operaciones with any of the keys, 500 at a time. A key stored twice counts twice,
// which makes the done check fail.
int storedKeys(const QStringList& keys)
{
    int found = 0;
    for (qsizetype i = 0; i < keys.size(); i += 500) {
        const QStringList some = keys.mid(i, 500);
        QStringList marks;
        QVariantList values;
        for (const QString& key : some) {
            marks << QStringLiteral("?");
            values << key;
        }
        found += static_cast<int>(number(QStringLiteral("SELECT COUNT(*) FROM operaciones WHERE clave IN (")
                                         + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                                         values));
    }
    return found;
}

enum class Fault { None, KillServer, CutCommitAnswers };

// faults holds either the kills or the cut answers; pressedAgain holds the repeated presses
// reported by the tills.
struct FaultCount {
    int faults = 0;
    int pressedAgain = 0;
};

// Kills the server five times at random moments while the tills run, starting it again each time.
int killServerWhileRunning(LocalServer& server, const std::vector<std::unique_ptr<QProcess>>& children)
{
    // A fixed seed gives the same pauses of 100 to 400 ms at each run.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pause(100, 400);
    // With no event loop here, a till's end is seen only when it is waited for.
    const auto running = [&] {
        return std::any_of(children.begin(), children.end(),
                           [](const auto& child) {
                               // A zero wait lets QProcess notice an exit without an event loop;
                               // state() is then up to date.
                               child->waitForFinished(0);
                               return child->state() != QProcess::NotRunning;
                           });
    };
    int kills = 0;
    // Stops after five kills or once every till has ended, so fewer kills are possible; the count
    // returned is the number actually made.
    while (kills < 5 && running()) {
        QThread::msleep(static_cast<unsigned long>(pause(random)));
        QFile pidFile(server.pidPath());
        if (!pidFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("the server's pid file cannot be read");
        // The pid is read fresh before each kill, since each revive starts a new server process.
        const auto pid = static_cast<pid_t>(pidFile.readAll().trimmed().toLongLong());
        if (pid <= 0 || ::kill(pid, SIGKILL) != 0)
            throw std::runtime_error("the server could not be killed");
        ++kills;
        // Started again only once the killed server is gone for good (its writes in flight
        // done), as the program brings back a server that died.
        const QString stat = QStringLiteral("/proc/") + QString::number(pid) + QStringLiteral("/stat");
        // Gone means the /proc entry cannot be opened (reaped), or the state field after the last
        // ")" and a space is Z (zombie). The last ")" is searched because the process name may
        // itself contain one.
        const auto gone = [&] {
            QFile file(stat);
            if (!file.open(QIODevice::ReadOnly))
                return true;
            const QByteArray text = file.readAll();
            const qsizetype close = text.lastIndexOf(')');
            return close >= 0 && text.mid(close + 2, 1) == "Z";
        };
        while (!gone())
            QThread::msleep(5);
        // If the server cannot be started again, the run stops with the server's own message.
        if (!server.revive())
            throw std::runtime_error(server.errorMessage().toStdString());
    }
    return kills;
}

TillsCase::Run runTills(const QString& folder, int tills, int operationsPerTill, Fault fault = Fault::None,
                        LocalServer* server = nullptr, FaultCount* faultCount = nullptr)
{
    // Offsets 0, 10 and 20 give plain, killed and cut runs separate days, so the checks by day
    // count only this run's lines.
    const QDate day = dayOf(tills + (fault == Fault::None ? 0 : fault == Fault::KillServer ? 10 : 20));
    // With no keys, only the lines left for these customers from earlier runs are removed before
    // starting.
    cleanUp(tills, {});
    std::vector<std::unique_ptr<QProcess>> children;
    for (int t = 0; t < tills; ++t) {
        auto child = std::make_unique<QProcess>();
        // Under faults every reconnection would be told at length; the tills' reports say enough.
        if (fault == Fault::None)
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        else
            child->setStandardErrorFile(QProcess::nullDevice());
        // Arguments: till index, till count, operations, day and "cut" or "plain". Only till 0
        // cuts, and only in the cut-answer run.
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--dir"), folder, QStringLiteral("--") + TillsCase::childOption(),
                      QString::number(t), QString::number(tills), QString::number(operationsPerTill),
                      day.toString(Qt::ISODate),
                      fault == Fault::CutCommitAnswers && t == 0 ? QStringLiteral("cut") : QStringLiteral("plain")});
        children.push_back(std::move(child));
    }
    if (fault == Fault::KillServer && server && faultCount)
        faultCount->faults = killServerWhileRunning(*server, children);
    TillReport report;
    for (auto& child : children) {
        // A till seen to end while the server was being killed has been waited for already.
        if ((child->state() != QProcess::NotRunning && !child->waitForFinished(600000))
            || child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0)
            throw std::runtime_error("a till did not finish");
        // Outputs are read after each till has exited, so every line is complete.
        readReport(QString::fromUtf8(child->readAllStandardOutput()), report);
    }

    TillsCase::Run result;
    result.tills = tills;
    // Counts only operations that ended ok; failed ones are counted apart.
    result.operations = report.salesDone + report.paymentsDone;
    result.failed = static_cast<int>(report.failedKeys.size());
    const double seconds = static_cast<double>(report.lastUs - report.firstUs) / 1e6;
    // E.g. 400 operations over a span of 2.0 s give 200 per second; a zero span gives 0.
    result.perSecond = seconds > 0 ? result.operations / seconds : 0;
    result.saleP99Ms = percentile99(report.sales);
    result.paymentP99Ms = percentile99(report.payments);

    // What the database holds against what the tills believe they did.
    // The benchmark's own connection went down with the server.
    if (fault == Fault::KillServer)
        Module1::conexion().Conectar();
    if (faultCount) {
        faultCount->pressedAgain = report.pressedAgain;
        if (fault == Fault::CutCommitAnswers)
            faultCount->faults = report.cutAnswers;
    }
    const QString customers = customerList(tills);
    // Lines are counted for this run's day and customers only, and each sale done should have
    // stored five of them.
    const int lines = static_cast<int>(number(
        QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE fecha=? AND id_cliente IN (") + customers
            + QStringLiteral(")"),
        {day.toString(Qt::ISODate)}));
    // Sums price times quantity over this day's lines that have a pay date, i.e. what payments
    // settled in the database.
    const double settled = number(
        QStringLiteral("SELECT COALESCE(SUM(articulos.preciovta*clientesxarticulos.cantidad),0) "
                       "FROM clientesxarticulos, articulos WHERE articulos.id=id_articulo AND fechapago<>'0000-00-00' "
                       "AND fecha=? AND id_cliente IN (")
            + customers + QStringLiteral(")"),
        {day.toString(Qt::ISODate)});
    // Every done key should be stored exactly once, and no failed key should be stored at all.
    const int done = storedKeys(report.doneKeys);
    const int failedStored = storedKeys(report.failedKeys);
    QStringList wrong;
    if (lines != report.salesDone * linesPerSale)
        wrong << QString::number(lines) + QStringLiteral(" lines stored for ") + QString::number(report.salesDone)
                     + QStringLiteral(" sales");
    // Settled amounts are exact; only the change is rounded, to the cent, once per payment.
    if (std::fabs(settled - report.settled) > 0.01 * std::max(1, report.paymentsDone))
        wrong << QString::number(settled, 'f', 2) + QStringLiteral(" settled in the database, ")
                     + QString::number(report.settled, 'f', 2) + QStringLiteral(" by the tills");
    if (done != result.operations)
        wrong << QString::number(result.operations - done) + QStringLiteral(" operations done but not recorded");
    if (failedStored > 0)
        wrong << QString::number(failedStored) + QStringLiteral(" operations reported failed but stored");
    // Counts the checks that failed, not the rows involved; detail holds their messages joined by
    // "; ".
    result.mismatches = static_cast<int>(wrong.size());
    result.detail = wrong.join(QStringLiteral("; "));
    // The operations of both done and failed keys are removed along with the lines, after the
    // checks have read them.
    cleanUp(tills, report.doneKeys + report.failedKeys);
    return result;
}

} // namespace

QList<int> TillsCase::customers(int tills)
{
    // The own customers come first in till order, then the two shared ones; e.g. 2 tills give 4
    // ids.
    QList<int> ids;
    for (int t = 0; t < tills; ++t)
        ids << ownCustomer(t);
    for (const int shared : sharedCustomers)
        ids << shared;
    return ids;
}

QList<TillsCase::Run> TillsCase::measure(const QString& folder, int operationsPerTill)
{
    QList<Run> runs;
    // Runs 1, 2, 4 and 8 tills one after another, each on its own day and each cleaned up after
    // itself.
    for (const int tills : {1, 2, 4, 8})
        runs << runTills(folder, tills, operationsPerTill);
    return runs;
}

QList<TillsCase::FaultRun> TillsCase::measureFaults(const QString& folder, LocalServer& server, int operationsPerTill)
{
    QList<FaultRun> runs;
    FaultCount kills;
    // Both fault runs use faultTills; the killed-server run goes first, then the cut-answer run.
    const Run killed = runTills(folder, faultTills, operationsPerTill, Fault::KillServer, &server, &kills);
    runs << FaultRun{QStringLiteral("server killed (SIGKILL) and started again"), kills.faults, kills.pressedAgain, killed};
    FaultCount cuts;
    const Run cut = runTills(folder, faultTills, operationsPerTill, Fault::CutCommitAnswers, &server, &cuts);
    runs << FaultRun{QStringLiteral("one till's answers lost after COMMIT"), cuts.faults, cuts.pressedAgain, cut};
    return runs;
}

int TillsCase::runChild(const QStringList& arguments)
{
    // A wrong argument count exits with 2, apart from the 1 used when the connection fails.
    if (arguments.size() != 5)
        return 2;
    const bool cut = arguments[4] == QLatin1String("cut");
    const int till = arguments[0].toInt();
    const int operations = arguments[2].toInt();
    const QDate day = QDate::fromString(arguments[3], Qt::ISODate);
    QTextStream out(stdout);
    // A till started while the server is down waits for it, as the program's start does.
    for (int attempt = 0;; ++attempt) {
        try {
            Module1::AbrirConexion();
            break;
        } catch (const DbError& error) {
            if (!error.serverUnreachable() || attempt >= 400) {
                QTextStream(stderr) << "till " << till << ": " << error.text() << Qt::endl;
                return 1;
            }
            QThread::msleep(25);
        }
    }
    // Every fifth operation of a cutting till: the server commits, and its answer never comes.
    int operation = 0;
    if (cut) {
        // Fires after the commit of operations 4, 9, 14 and so on. Setting operation to −1 keeps
        // the repeated press of that same operation from being cut again, since −1 % 5 is −1 in
        // C++. Closing the connection and throwing makes the committed operation look unanswered.
        Sql::FaultPoint::set([&operation, &out](Sql::FaultPoint::Stage stage, const QString&) {
            if (stage != Sql::FaultPoint::Stage::AfterCommit || operation % 5 != 4)
                return;
            out << "cut\n";
            operation = -1;  // once per operation
            Module1::conexion().Cerrar();
            throw DbError(DbError::lostConnection, QStringLiteral("Lost connection to server during query"));
        });
    }
    const qint64 first = nowUs();
    for (int op = 0; op < operations; ++op) {
        operation = op;
        // Every other operation for the till's own customer, the rest for a shared one; every
        // third a payment, the others sales.
        const int customer = op % 2 == 0 ? ownCustomer(till) : sharedCustomers[(op / 2 + till) % 2];
        // Operations 2, 5, 8 and so on are payments, so both sales and payments fall on both the
        // own and the shared customers.
        const bool payment = op % 3 == 2;
        // One key per operation, reused by every press, so a retried operation can be told apart
        // from a new one.
        const QString key = Operacion::nuevaClave();
        QElapsedTimer clock;
        clock.start();
        QString outcome;
        // A till that cannot tell how the operation ended (the server out of reach) presses
        // again with the same key, as the operator would, until it gets an answer.
        for (int press = 0; outcome.isEmpty(); ++press) {
            try {
                if (payment) {
                    const Pago::Resultado paid = Pago::registrar(QString::number(customer), paymentAmount, day, key);
                    outcome = QStringLiteral("ok ") + key + QLatin1Char(' ')
                              + (paymentAmount - paid.vuelto).text();
                } else {
                    QList<SaleLine> lines;
                    for (int l = 0; l < linesPerSale; ++l)
                        lines.append(
                            {QString::number((till * 7919 + op * 31 + l * 997) % articles + 1), QStringLiteral("1")});
                    SaleSaver::save(QString::number(customer), lines, day, key);
                    outcome = QStringLiteral("ok ") + key;
                }
            } catch (const DbError& error) {
                if (error.serverUnreachable() && press < 400) {
                    out << "again\n";
                    QThread::msleep(25);
                    continue;
                }
                outcome = QStringLiteral("failed ") + key;
                QTextStream(stderr) << "till " << till << ": " << error.number() << ' ' << error.text() << Qt::endl;
            }
        }
        // The time covers every press, so in fault runs it includes the waits for reconnection.
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        out << (payment ? "pay " : "sale ") << QString::number(ms, 'f', 3) << ' ' << outcome << '\n';
    }
    // The span runs from before the first operation to after the last; Qt::endl flushes all output
    // before the connection closes.
    out << "span " << first << ' ' << nowUs() << Qt::endl;
    Module1::CerrarConexion();
    return 0;
}
