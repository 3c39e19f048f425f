// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/startcase.h"

#include "bench/casecontext.h"
#include "bench/progress.h"
#include "shell/frmSplash.h"
#include "shell/inicio.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QHash>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Wall-clock microseconds since the epoch, not a steady clock, so the child's printed times and
// the parent's launch time share one scale and can be subtracted across processes.
qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Tells when a window of the given name has been painted once. It watches the whole program,
// so it can be set before the window exists and misses no early paint.
class FirstPaint : public QObject {
public:
    // Installing the filter on the application makes every object's events pass through
    // eventFilter first, including those of widgets created after this watcher.
    explicit FirstPaint(const QString& windowName) : windowName_(windowName)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Removing the filter on destruction ties the watching to the object's scope; runChild relies
    // on this to stop watching the splash before the menu phase.
    ~FirstPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Zero means not painted yet, since a real wall-clock timestamp is never zero.
    bool painted() const { return paintedAtUs_ != 0; }
    qint64 paintedAtUs() const { return paintedAtUs_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first paint of any widget whose objectName matches is recorded; later paints
        // leave the time as it was.
        if (paintedAtUs_ == 0 && event->type() == QEvent::Paint && watched->isWidgetType()
            && watched->objectName() == windowName_)
            paintedAtUs_ = nowUs();
        // Returning false lets the paint reach the widget as usual; the filter only observes.
        return false;
    }

private:
    QString windowName_;
    qint64 paintedAtUs_ = 0;
};

// Polls `done`, handling events for up to 5 ms per round so paints and answers can arrive, and
// throws `what` as a runtime_error once `ms` has passed. `done` is checked before the deadline, so
// a condition already true returns even when ms is 0.
void waitUntil(const std::function<bool()>& done, int ms, const char* what)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            throw std::runtime_error(what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

struct StartTimes {
    double splashMs = 0;  // from the process started to the splash painted
    double menuMs = 0;    // from the key to the menu painted
    double totalMs = 0;   // from the process started to the menu painted
};

// Runs this same executable as a child with the start option on `folder`. The child's stderr goes
// to ours, and its stdout is read after it exits.
StartTimes startOnce(const QString& folder, int keyAfterMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Taken just before start, so splashMs and totalMs include process creation and loading.
    const qint64 launched = nowUs();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--dir"), folder, QStringLiteral("--") + StartCase::childOption(),
                 QString::number(keyAfterMs)});
    // A timeout after 180 s, a crash or a nonzero exit all end in the same error.
    if (!child.waitForFinished(180000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("the started program did not reach its menu");
    // Each line is "name microseconds", e.g. "splash 1700000250000"; lines without exactly two
    // words are skipped, and a repeated name keeps its last value.
    QHash<QString, qint64> at;
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 2)
            at.insert(parts[0], parts[1].toLongLong());
    }
    if (!at.contains(QStringLiteral("splash")) || !at.contains(QStringLiteral("menu")))
        throw std::runtime_error("the started program did not tell its times");
    // Microseconds to milliseconds: from 1000000 to 1250000 gives 250.0 ms.
    const auto ms = [](qint64 from, qint64 to) { return static_cast<double>(to - from) / 1000.0; };
    return {ms(launched, at.value(QStringLiteral("splash"))), ms(at.value(QStringLiteral("key")), at.value(QStringLiteral("menu"))),
            ms(launched, at.value(QStringLiteral("menu")))};
}

// Takes the upper middle element for an even count: {3,1,2,4} sorts to {1,2,3,4} and index 2 gives
// 3. Empty gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

// Body of the child process. It prints "splash", "key" and "menu" lines that startOnce parses, and
// returns 1 on any failure, which the parent reports as not reaching the menu.
int StartCase::runChild(int keyAfterMs)
{
    try {
        Startup startup;
        // A start that fails exits with 1 before printing anything.
        if (!startup.begin())
            return 1;
        QTextStream out(stdout);
        {
            // The splash's own objectName is used as the name to watch. The block scope ends this
            // watcher before the menu's watcher exists.
            FirstPaint splash(startup.splash()->objectName());
            waitUntil([&] { return splash.painted(); }, 10000, "the splash was not painted");
            out << "splash " << splash.paintedAtUs() << '\n';
        }
        // With 0 the key follows the first paint at once. qWait keeps the event loop running
        // meanwhile, so the work behind the splash goes on.
        if (keyAfterMs > 0)
            QTest::qWait(keyAfterMs);
        out << "key " << nowUs() << '\n';
        // Watched from before the key: the menu may paint while it is being opened.
        FirstPaint menu(QStringLiteral("inicio"));
        // The key is synthesised on the splash widget through QTest, as an operator's press would
        // arrive.
        QTest::keyClick(startup.splash(), Qt::Key_A);
        // Up to 120 s, since a first start on a new folder makes the data folder and its tables
        // first.
        waitUntil([&] { return startup.menu() && startup.menu()->isVisible(); }, 120000, "the menu did not open");
        waitUntil([&] { return menu.painted(); }, 10000, "the menu was not painted");
        // Qt::endl flushes, so all three lines are in the pipe before the child exits.
        out << "menu " << menu.paintedAtUs() << Qt::endl;
    } catch (const std::exception& error) {
        // The failure is reported before exiting with 1.
        Progress::say(QString::fromUtf8(error.what()));
        return 1;
    }
    return 0;
}

// Each repetition makes three child starts on the same folder: a first start on an emptied folder,
// then two later starts with the key pressed at once and 2 s after the splash.
QList<CaseResult> StartCase::startTimes(const QString& folder) const
{
    // Quick mode runs 3 repetitions (9 child processes), otherwise 5 (15).
    const int repetitions = context_.quick ? 3 : 5;
    std::vector<double> firstTotal;
    std::vector<double> firstSplash;
    std::vector<double> splash;
    std::vector<double> keyAtOnce;
    std::vector<double> keyLater;
    for (int i = 0; i < repetitions; ++i) {
        // Wiping the folder makes the next start a first start.
        QDir(folder).removeRecursively();
        const StartTimes first = startOnce(folder, 0);
        firstTotal.push_back(first.totalMs);
        firstSplash.push_back(first.splashMs);
        const StartTimes atOnce = startOnce(folder, 0);
        keyAtOnce.push_back(atOnce.menuMs);
        // Splash times from both later starts are pooled, so with 5 repetitions their median is
        // taken over 10 values.
        splash.push_back(atOnce.splashMs);
        const StartTimes later = startOnce(folder, 2000);
        keyLater.push_back(later.menuMs);
        splash.push_back(later.splashMs);
    }
    // Removed again at the end so the benchmark leaves no data folder behind.
    QDir(folder).removeRecursively();
    using Target = CaseResult::Target;
    QList<CaseResult> results;
    // The note carries the first-start splash median, rounded to whole milliseconds.
    results << CaseResult{QStringLiteral("Splash painted after the program starts (later start)"), 0, median(splash), 0,
                          Target{Target::Kind::Milliseconds, 300},
                          QStringLiteral("from starting the process; on a first start ")
                              + QString::number(median(firstSplash), 'f', 0) + QStringLiteral(" ms")};
    results << CaseResult{QStringLiteral("Main menu after a key pressed 2 s after the splash"), 0, median(keyLater), 0,
                          Target{Target::Kind::Milliseconds, 100}, QStringLiteral("from the key")};
    results << CaseResult{QStringLiteral("Main menu after a key pressed at once (later start)"), 0, median(keyAtOnce), 0,
                          std::nullopt,
                          QStringLiteral("from the key; the private server starts behind the splash meanwhile")};
    // Measured from the launch, not from the key, so it covers making the data folder as well as
    // opening the menu.
    results << CaseResult{QStringLiteral("First start on a new data folder, key at once: start to menu"), 0,
                          median(firstTotal), 0, Target{Target::Kind::Milliseconds, 2000},
                          QStringLiteral("from starting the process; the data folder and its tables are made behind the splash")};
    return results;
}

// Measures inside this process. The lambdas share `startup`: one builds a fresh Startup and waits
// for the server and a settled splash, one times the key press until the menu is settled, and one
// destroys the Startup.
CaseResult StartCase::menuAfterSplash()
{
    CaseResult result{QStringLiteral("Main menu ready after the key on the splash"), 0, 0, 0, std::nullopt, {}};
    std::unique_ptr<Startup> startup;
    const Measure::Medians medians = Measure::compare(
        context_.plan(9),
        {[&] {
             return Measure::time([&] {
                 // The timing covers the key press itself, the event handling and the menu's
                 // settling.
                 QTest::keyClick(startup->splash(), Qt::Key_A);
                 // The menu opens from the event loop, once the key press has been handled.
                 QDeadlineTimer deadline(10000);
                 // Events are handled until the menu exists and is visible, or for at most 10 s.
                 while (!(startup->menu() && startup->menu()->isVisible()) && !deadline.hasExpired())
                     QCoreApplication::processEvents();
                 if (!startup->menu())
                     throw std::runtime_error("the main menu did not open");
                 Measure::settle(startup->menu());
             });
         },
         [&] {
             // A new Startup each round, so every timed key press starts from a splash.
             startup = std::make_unique<Startup>();
             if (!startup->begin())
                 throw std::runtime_error("the program did not start");
             // The server starts behind the splash; on a later start it is already up, and the
             // case times what the operator waits for after the key.
             if (!QTest::qWaitFor([&] { return startup->serverReady(); }, 120000))
                 throw std::runtime_error("the private server did not answer");
             Measure::settle(startup->splash());
         },
         [&] { startup.reset(); }},
        {[] { return Floors::connectionOpening(); }});
    // Both medians come from compare: the program's timing and the bare floor it is set against.
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    result.note = QStringLiteral("floor: opening the connection with its two session statements");
    return result;
}
