#include "bench/tillscase.h"

#include "accounts/pago.h"
#include "data/class1.h"
#include "data/dberror.h"
#include "data/module1.h"
#include "data/operacion.h"
#include "data/sql.h"
#include "sales/salesaver.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int linesPerSale = 5;
constexpr float paymentAmount = 2000;

// Customers with nothing unpaid in the seeded data (their ids leave a remainder of 1 by 3):
// one of its own for each till and two that every till sells to and takes payments from.
int ownCustomer(int till)
{
    return 90001 + 3 * till;
}
const int sharedCustomers[] = {95002, 95005};

QString customerList(int tills)
{
    QStringList ids;
    for (int t = 0; t < tills; ++t)
        ids << QString::number(ownCustomer(t));
    for (const int shared : sharedCustomers)
        ids << QString::number(shared);
    return ids.join(QLatin1Char(','));
}

// Each run of several tills has a day of its own, after every seeded day.
QDate dayOf(int tills)
{
    return QDate(2030, 1, 1).addDays(tills);
}

qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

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
    return Sql::ejecutar(Module1::conexion().db(), statement, values);
}

double number(const QString& statement, const QVariantList& values = {})
{
    QSqlQuery query = run(statement, values);
    return query.next() ? query.value(0).toDouble() : 0;
}

// Takes the run's rows away: its lines (paid or not) and its operations.
void cleanUp(int tills, const QStringList& keys)
{
    run(QStringLiteral("DELETE FROM clientesxarticulos WHERE fecha>=? AND id_cliente IN (") + customerList(tills)
            + QStringLiteral(")"),
        {QStringLiteral("2030-01-01")});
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

struct TillReport {
    std::vector<double> sales;
    std::vector<double> payments;
    QStringList doneKeys;
    QStringList failedKeys;
    int salesDone = 0;
    double settled = 0;  // amount minus change, over the payments done
    int paymentsDone = 0;
    qint64 firstUs = 0;
    qint64 lastUs = 0;
};

// One line per operation: "sale|pay <ms> ok|failed <key> [settled]", then "span <first> <last>".
void readReport(const QString& output, TillReport& report)
{
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.value(0) == QLatin1String("span") && parts.size() == 3) {
            const qint64 first = parts[1].toLongLong();
            report.firstUs = report.firstUs == 0 ? first : std::min(report.firstUs, first);
            report.lastUs = std::max(report.lastUs, parts[2].toLongLong());
            continue;
        }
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
            report.settled += parts.value(4).toDouble();
        }
    }
}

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

TillsCase::Run runTills(const QString& folder, int tills, int operationsPerTill)
{
    const QDate day = dayOf(tills);
    cleanUp(tills, {});
    std::vector<std::unique_ptr<QProcess>> children;
    for (int t = 0; t < tills; ++t) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--dir"), folder, QStringLiteral("--") + TillsCase::childOption(),
                      QString::number(t), QString::number(tills), QString::number(operationsPerTill),
                      day.toString(Qt::ISODate)});
        children.push_back(std::move(child));
    }
    TillReport report;
    for (auto& child : children) {
        if (!child->waitForFinished(600000) || child->exitStatus() != QProcess::NormalExit)
            throw std::runtime_error("a till did not finish");
        readReport(QString::fromUtf8(child->readAllStandardOutput()), report);
    }

    TillsCase::Run result;
    result.tills = tills;
    result.operations = report.salesDone + report.paymentsDone;
    result.failed = static_cast<int>(report.failedKeys.size());
    const double seconds = static_cast<double>(report.lastUs - report.firstUs) / 1e6;
    result.perSecond = seconds > 0 ? result.operations / seconds : 0;
    result.saleP99Ms = percentile99(report.sales);
    result.paymentP99Ms = percentile99(report.payments);

    // What the database holds against what the tills believe they did.
    const QString customers = customerList(tills);
    const int lines = static_cast<int>(number(
        QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE fecha=? AND id_cliente IN (") + customers
            + QStringLiteral(")"),
        {day.toString(Qt::ISODate)}));
    const double settled = number(
        QStringLiteral("SELECT COALESCE(SUM(articulos.preciovta*clientesxarticulos.cantidad),0) "
                       "FROM clientesxarticulos, articulos WHERE articulos.id=id_articulo AND fechapago<>'0000-00-00' "
                       "AND fecha=? AND id_cliente IN (")
            + customers + QStringLiteral(")"),
        {day.toString(Qt::ISODate)});
    const int done = storedKeys(report.doneKeys);
    const int failedStored = storedKeys(report.failedKeys);
    QStringList wrong;
    if (lines != report.salesDone * linesPerSale)
        wrong << QString::number(lines) + QStringLiteral(" lines stored for ") + QString::number(report.salesDone)
                     + QStringLiteral(" sales");
    // Amounts go through the payment's own float arithmetic: a cent per payment is rounding.
    if (std::fabs(settled - report.settled) > 0.01 * std::max(1, report.paymentsDone))
        wrong << QString::number(settled, 'f', 2) + QStringLiteral(" settled in the database, ")
                     + QString::number(report.settled, 'f', 2) + QStringLiteral(" by the tills");
    if (done != result.operations)
        wrong << QString::number(result.operations - done) + QStringLiteral(" operations done but not recorded");
    if (failedStored > 0)
        wrong << QString::number(failedStored) + QStringLiteral(" operations reported failed but stored");
    result.mismatches = static_cast<int>(wrong.size());
    result.detail = wrong.join(QStringLiteral("; "));
    cleanUp(tills, report.doneKeys + report.failedKeys);
    return result;
}

} // namespace

QList<TillsCase::Run> TillsCase::measure(const QString& folder, int operationsPerTill)
{
    QList<Run> runs;
    for (const int tills : {1, 2, 4, 8})
        runs << runTills(folder, tills, operationsPerTill);
    return runs;
}

int TillsCase::runChild(const QStringList& arguments)
{
    if (arguments.size() != 4)
        return 2;
    const int till = arguments[0].toInt();
    const int operations = arguments[2].toInt();
    const QDate day = QDate::fromString(arguments[3], Qt::ISODate);
    QTextStream out(stdout);
    try {
        Module1::AbrirConexion();
    } catch (const DbError& error) {
        QTextStream(stderr) << "till " << till << ": " << error.text() << Qt::endl;
        return 1;
    }
    const qint64 first = nowUs();
    for (int op = 0; op < operations; ++op) {
        // Every other operation for the till's own customer, the rest for a shared one; every
        // third a payment, the others sales.
        const int customer = op % 2 == 0 ? ownCustomer(till) : sharedCustomers[(op / 2 + till) % 2];
        const bool payment = op % 3 == 2;
        const QString key = Operacion::nuevaClave();
        QElapsedTimer clock;
        clock.start();
        QString outcome;
        try {
            if (payment) {
                const Pago::Resultado paid = Pago::registrar(QString::number(customer), paymentAmount, day, key);
                outcome = QStringLiteral("ok ") + key + QLatin1Char(' ')
                          + QString::number(static_cast<double>(paymentAmount) - paid.vuelto, 'f', 4);
            } else {
                QList<SaleLine> lines;
                for (int l = 0; l < linesPerSale; ++l)
                    lines.append({QString::number((till * 7919 + op * 31 + l * 997) % 20000 + 1), QStringLiteral("1")});
                SaleSaver::save(QString::number(customer), lines, day, key);
                outcome = QStringLiteral("ok ") + key;
            }
        } catch (const DbError& error) {
            outcome = QStringLiteral("failed ") + key;
            QTextStream(stderr) << "till " << till << ": " << error.number() << ' ' << error.text() << Qt::endl;
        }
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        out << (payment ? "pay " : "sale ") << QString::number(ms, 'f', 3) << ' ' << outcome << '\n';
    }
    out << "span " << first << ' ' << nowUs() << Qt::endl;
    Module1::CerrarConexion();
    return 0;
}
