// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark: a school's worth of data in a private server, and the time the operator waits
// on each screen, set against what the database and the driver alone take.
#include "bench/benchdata.h"
#include "bench/benchfolder.h"
#include "bench/casecontext.h"
#include "bench/entrycases.h"
#include "bench/importcase.h"
#include "bench/faultsdata.h"
#include "bench/listcases.h"
#include "bench/peakmemory.h"
#include "bench/progress.h"
#include "bench/resultstable.h"
#include "bench/seeder.h"
#include "bench/startcase.h"
#include "bench/tillscase.h"
#include "db/class1.h"
#include "db/dberror.h"
#include "server/localserver.h"
#include "db/module1.h"
#include "core/numericlocale.h"
#include "core/osaccount.h"
#include "db/schema.h"
#include "core/settings.h"
#include "shell/screenmakers.h"
#include "toolkit/fonts.h"
#include "toolkit/heapreuse.h"
#include "toolkit/msgbox.h"
#include "toolkit/serverwaitnote.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <exception>
#include <functional>

namespace {

// Every case's key, in the order the cases run.
const QStringList caseKeys{
    QStringLiteral("picker"), QStringLiteral("narrow"), QStringLiteral("wide"), QStringLiteral("contains-narrow"),
    QStringLiteral("contains-wide"), QStringLiteral("articles"),
    QStringLiteral("articles-refresh"), QStringLiteral("account"), QStringLiteral("account-refresh"),
    QStringLiteral("debtors"), QStringLiteral("takings"), QStringLiteral("history"), QStringLiteral("scan"),
    QStringLiteral("payment"), QStringLiteral("save"), QStringLiteral("journal-payment"), QStringLiteral("journal-save"),
    QStringLiteral("import"), QStringLiteral("menu"), QStringLiteral("start"), QStringLiteral("tills"),
    QStringLiteral("faults"), QStringLiteral("memory"),
};
// The cases that make data folders of their own and never read the seeded data.
const QStringList ownDataKeys{QStringLiteral("start"), QStringLiteral("faults")};

// Counted by the answerer below; any count above zero makes the run exit with 1 at the very end,
// after the results are printed.
int unexpectedBoxes = 0;

// The sale's two date boxes are answered; any other box is an error report, and a run that
// shows one does not count.
void answerBoxes()
{
    // Any style other than OkOnly is counted and reported. The box is still answered: Yes when the
    // low three bits of the style equal YesNo, Ok otherwise, so no case blocks waiting for an
    // answer.
    MsgBox::setAnswerer([](const MsgBoxCall& call) {
        if (call.style != MsgBox::OkOnly) {
            ++unexpectedBoxes;
            Progress::say(QStringLiteral("Unexpected message: ") + call.text);
        }
        return (call.style & 0x7) == MsgBox::YesNo ? int(MsgBox::Yes) : int(MsgBox::Ok);
    });
}

// Returns false when seeding failed; `seeded` tells whether the data was written now.
bool seed(const LocalServer& server, bool& seeded)
{
    // A named connection of its own, apart from Module1's, used only for seeding. Its handle lives
    // in the inner block so that it is gone before removeDatabase.
    const QString name = QStringLiteral("bench-seed");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        // The private server lets in the account the program runs under, and no other.
        db.setUserName(OsAccount::name());
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + server.socketPath());
        try {
            if (!db.open())
                throw DbError::from(db.lastError());
            // ensure() tells whether it wrote the data now, so the caller knows when a restart is
            // needed.
            seeded = Seeder(db).ensure();
        } catch (const DbError& error) {
            // A seeding error is reported and turned into false; the connection is still closed
            // and removed below.
            Progress::say(QStringLiteral("Seeding failed: ") + QString::number(error.number()) + QLatin1Char(' ') + error.text());
            ok = false;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QString serverVersion()
{
    QSqlQuery query(Module1::conexion().db());
    // An empty string when the query fails or returns no row.
    return query.exec(QStringLiteral("SELECT VERSION()")) && query.next() ? query.value(0).toString() : QString();
}

} // namespace

int main(int argc, char** argv)
{
    // The program's own memory set-up, so that the figures are the program's.
    HeapReuse::keepFreedMemory();

    // Defaults to the offscreen platform so screens can be built with no display; a platform set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NumericLocale::keepPlain();
    QApplication::setApplicationName(QStringLiteral("Tarquel"));
    ScreenMakers::install();
    const ServerWaitNote serverWaitNote;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the screens on a school's worth of data."));
    parser.addHelpOption();
    const QCommandLineOption folderOption(QStringLiteral("dir"), QStringLiteral("Folder for the server's data."),
                                          QStringLiteral("folder"));
    const QCommandLineOption writeOption(QStringLiteral("write"), QStringLiteral("Write the results page to this file."),
                                         QStringLiteral("file"));
    const QCommandLineOption quickOption(QStringLiteral("quick"), QStringLiteral("Fewer repetitions."));
    const QCommandLineOption caseOption(QStringLiteral("case"),
                                        QStringLiteral("Run only the cases whose key contains this text (")
                                            + caseKeys.join(QStringLiteral(", "))
                                            + QStringLiteral("). The start and the faults run on data folders of their "
                                                             "own, made afresh; run alone, they need no seeding."),
                                        QStringLiteral("key"));
    const QCommandLineOption childOption(QStringLiteral("peak-memory"), QStringLiteral("Internal: the memory child."));
    const QCommandLineOption tillOption(TillsCase::childOption(),
                                        QStringLiteral("Internal: one till of several (index, tills, operations, day)."));
    const QCommandLineOption startOption(StartCase::childOption(),
                                         QStringLiteral("Internal: the program started, a key after this many ms."),
                                         QStringLiteral("ms"));
    parser.addOptions({folderOption, writeOption, quickOption, caseOption, childOption, tillOption, startOption});
    parser.process(app);
    // Exit code 2 marks a usage error, apart from the 1 of a failed run.
    if (!parser.isSet(folderOption)) {
        Progress::say(QStringLiteral("--dir is required"));
        return 2;
    }
    const QString folder = QDir(parser.value(folderOption)).absolutePath();
    // Set before the child modes below, so every child works with the same folder as its parent.
    BenchFolder::use(folder);
    Fonts::install();
    answerBoxes();

    // The child modes return before the private server is started; the parent starts them with its
    // own options, such as --peak-memory with --dir.
    if (parser.isSet(childOption))
        return PeakMemory::runChild();
    if (parser.isSet(tillOption))
        return TillsCase::runChild(parser.positionalArguments());
    if (parser.isSet(startOption))
        return StartCase::runChild(parser.value(startOption).toInt());

    LocalServer server(Settings::dataHome());
    Progress::say(QStringLiteral("Starting the private server..."));
    if (!server.start()) {
        Progress::say(server.errorMessage());
        return 1;
    }
    const QString only = parser.value(caseOption);
    // A key is wanted when it contains the --case text. "narrow" therefore runs both "narrow" and
    // "contains-narrow", and an empty text runs every case.
    const auto wanted = [&](const QString& key) { return only.isEmpty() || key.contains(only); };
    // Seeding is needed only when a wanted key lies outside ownDataKeys. "--case faults" seeds
    // nothing, but "--case memory" does, since memory is not listed there.
    const bool seededDataWanted = std::any_of(caseKeys.begin(), caseKeys.end(), [&](const QString& key) {
        return !ownDataKeys.contains(key) && wanted(key);
    });

    bool seeded = false;
    if (seededDataWanted && !seed(server, seeded))
        return 1;
    if (seeded) {
        // Fresh data leaves the server's memory full of pages still to be written; a restart
        // writes them out, so that the first run measures reading, as every later one does.
        Progress::say(QStringLiteral("Restarting the server..."));
        // Only after fresh seeding; data already present is measured without a restart.
        server.stop();
        if (!server.start()) {
            Progress::say(server.errorMessage());
            return 1;
        }
    }

    ResultsTable results;
    try {
        // Every case after this runs on the program's own connection. FaultsData redirects it for
        // a while, and it is reconnected afterwards.
        Module1::AbrirConexion();
        // Data seeded before sales and payments carried operation keys gets their table, as
        // the program's start gives it.
        Schema::prepararBase(Module1::conexion().db());
        results.setServerVersion(serverVersion());
        QWidget host;
        const CFloor cFloor;
        // One context shared by every case object. The Floors, the host widget and the C client
        // all outlive them, since they live in this try block.
        const CaseContext context{Floors{}, &host, parser.isSet(quickOption), &cFloor};
        ListCases lists(context);
        EntryCases entries(context);
        StartCase start(context);
        ImportCase imports(context);

        // The cases run in this list's order. start, tills and faults follow it separately, and
        // memory runs after the try block.
        const QList<std::pair<QString, std::function<CaseResult()>>> cases{
            {QStringLiteral("picker"), [&] { return lists.pickerOpening(); }},
            {QStringLiteral("narrow"),
             [&] {
                 return lists.pickerKeystroke(QStringLiteral("One key in `buscar1`, prefix matching 100 customers"),
                                              BenchData::narrowPrefixBefore(), BenchData::narrowKey());
             }},
            {QStringLiteral("wide"),
             [&] {
                 return lists.pickerKeystroke(QStringLiteral("One key in `buscar1`, prefix matching 10,000 customers"),
                                              BenchData::widePrefixBefore(), BenchData::wideKey());
             }},
            {QStringLiteral("contains-narrow"),
             [&] {
                 return lists.pickerContainsKeystroke(
                     QStringLiteral("One key in `buscar1`, \"Contiene\": a first name of 1,000 customers"),
                     QStringLiteral("GRACIEL"), QLatin1Char('A'));
             }},
            {QStringLiteral("contains-wide"),
             [&] {
                 return lists.pickerContainsKeystroke(
                     QStringLiteral("One key in `buscar1`, \"Contiene\": a second surname of 10,000 customers"),
                     QStringLiteral(" SOS"), QLatin1Char('A'));
             }},
            {QStringLiteral("articles"), [&] { return lists.articlesOpening(); }},
            {QStringLiteral("articles-refresh"), [&] { return lists.articlesRefresh(); }},
            {QStringLiteral("account"), [&] { return lists.accountOpening(); }},
            {QStringLiteral("account-refresh"), [&] { return lists.accountRefresh(); }},
            {QStringLiteral("debtors"), [&] { return lists.debtorsOpening(); }},
            {QStringLiteral("takings"), [&] { return lists.takings(); }},
            {QStringLiteral("history"), [&] { return lists.historyOpening(); }},
            {QStringLiteral("scan"), [&] { return entries.scan(); }},
            {QStringLiteral("payment"), [&] { return entries.payment(); }},
            {QStringLiteral("save"), [&] { return entries.saleSave(); }},
            {QStringLiteral("journal-payment"), [&] { return entries.journalOnPayment(); }},
            {QStringLiteral("journal-save"), [&] { return entries.journalOnSale(); }},
            {QStringLiteral("import"), [&] { return imports.customers(); }},
            {QStringLiteral("menu"), [&] { return start.menuAfterSplash(); }},
        };
        // A sibling of the data folder, in its parent: a folder at /x/bench gives /x/start-data.
        const QString startFolder = QFileInfo(folder).absolutePath() + QStringLiteral("/start-data");
        for (const auto& [key, run] : cases) {
            if (!wanted(key))
                continue;
            Progress::say(QStringLiteral("Measuring: ") + key);
            // A throw from any case leaves the loop for the catches below, so the run exits with 1
            // and prints no table.
            const CaseResult result = run();
            Progress::say(QStringLiteral("  program ") + QString::number(result.programMs, 'f', 2) + QStringLiteral(" ms, floor ")
                          + QString::number(result.floorMs, 'f', 2) + QStringLiteral(" ms"));
            results.add(result);
        }
        if (wanted(QStringLiteral("start"))) {
            Progress::say(QStringLiteral("Measuring: start"));
            for (const CaseResult& result : start.startTimes(startFolder))
                results.add(result);
        }
        if (wanted(QStringLiteral("tills"))) {
            Progress::say(QStringLiteral("Measuring: tills"));
            // The second argument is 30 with --quick and 60 otherwise.
            const QList<TillsCase::Run> runs = TillsCase::measure(folder, parser.isSet(quickOption) ? 30 : 60);
            for (const TillsCase::Run& run : runs) {
                Progress::say(QStringLiteral("  ") + QString::number(run.tills) + QStringLiteral(" tills: ")
                              + QString::number(run.perSecond, 'f', 1) + QStringLiteral(" ops/s, mismatches ")
                              + QString::number(run.mismatches) + QLatin1Char(' ') + run.detail);
            }
            results.setTills(runs);
        }
        // Killing a server risks its data: MariaDB's crash recovery has been seen to give up on
        // the benchmark's big folder ("Data structure corruption"). The tills under faults run on
        // a server and data of their own, beside the benchmark's folder, gone again afterwards.
        if (wanted(QStringLiteral("faults"))) {
            Progress::say(QStringLiteral("Measuring: faults"));
            QList<TillsCase::FaultRun> runs;
            {
                // The block ends FaultsData before the reconnect below. Its destructor stops the
                // faults server, removes its folder and points the settings back at `folder`.
                FaultsData faultsData(QFileInfo(folder).absolutePath() + QStringLiteral("/faults-data"), folder);
                faultsData.open();
                runs = TillsCase::measureFaults(faultsData.folder(), faultsData.server(),
                                                parser.isSet(quickOption) ? 150 : 250);
            }
            // Back on the benchmark's own server.
            Module1::conexion().Conectar();
            for (const TillsCase::FaultRun& run : runs) {
                Progress::say(QStringLiteral("  ") + run.fault + QStringLiteral(": ") + QString::number(run.faults)
                              + QStringLiteral(" faults, pressed again ") + QString::number(run.pressedAgain)
                              + QStringLiteral(", operations ") + QString::number(run.run.operations)
                              + QStringLiteral(", mismatches ") + QString::number(run.run.mismatches)
                              + QLatin1Char(' ') + run.run.detail);
            }
            results.setFaults(runs);
        }
    } catch (const DbError& error) {
        Progress::say(QStringLiteral("Database error ") + QString::number(error.number()) + QLatin1Char(' ') + error.text());
        return 1;
    } catch (const std::exception& error) {
        Progress::say(QStringLiteral("Benchmark failed: ") + QString::fromUtf8(error.what()));
        return 1;
    }

    // Outside the try block, so a case that threw has already ended the run before this step.
    if (wanted(QStringLiteral("memory"))) {
        Progress::say(QStringLiteral("Measuring: memory"));
        results.setPeakMemory(PeakMemory::measure({QStringLiteral("--peak-memory"), QStringLiteral("--dir"), folder}));
    }
    // Closed before the output, once every case that needs the connection is over.
    Module1::CerrarConexion();

    QTextStream out(stdout);
    // The table goes to standard output even when writing the page fails later.
    out << results.table() << Qt::flush;
    if (parser.isSet(writeOption)) {
        QFile page(parser.value(writeOption));
        if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            Progress::say(QStringLiteral("Cannot write ") + page.fileName());
            return 1;
        }
        page.write(results.page().toUtf8());
        Progress::say(QStringLiteral("Results written to ") + page.fileName());
    }
    // Checked last, so the figures are still printed and written, but a run that showed an
    // unexpected box exits with 1.
    if (unexpectedBoxes > 0) {
        Progress::say(QStringLiteral("Message boxes appeared that the cases do not expect: the figures do not count."));
        return 1;
    }
    return 0;
}
