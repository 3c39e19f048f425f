// SPDX-License-Identifier: GPL-3.0-or-later
// Calls to the server with and without a watcher: where they run, when the watcher hears of
// them, what reaches the caller when they fail, and a call made while another waits.
#include "db/dberror.h"
#include "db/serverwait.h"

#include <QTest>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Records what ServerWait reports: counts of waits and ends, whether every wait arrived on the
// thread that built the watcher, and the longest time so far. From inside each wait it runs
// whileWaiting, so a test can act while a call is still pending.
class CountingWatcher : public ServerWait::Watcher {
public:
    void waiting(std::chrono::milliseconds soFar) override
    {
        ++waits;
        // caller is taken when the watcher is built, so the watcher must be built on the calling
        // thread; one wait on any other thread makes onCaller false for good.
        onCaller = onCaller && std::this_thread::get_id() == caller;
        longest = std::max(longest, soFar);
        if (whileWaiting)
            whileWaiting();
    }
    void ended() override { ++ends; }

    std::thread::id caller = std::this_thread::get_id();
    int waits = 0;
    int ends = 0;
    bool onCaller = true;
    std::chrono::milliseconds longest{0};
    std::function<void()> whileWaiting;
};

// Sets the watcher and a connection over the network for one test, and takes them back.
class Watched {
public:
    // Registers this object's watcher and sets network mode, and the destructor clears both, so
    // the next test starts unwatched and local. Copying is deleted because ServerWait holds the
    // address of this object's watcher.
    explicit Watched(bool networked = true)
    {
        ServerWait::setWatcher(&watcher);
        ServerWait::setNetworked(networked);
    }
    ~Watched()
    {
        ServerWait::setWatcher(nullptr);
        ServerWait::setNetworked(false);
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    CountingWatcher watcher;
};

} // namespace

class tst_serverwait : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unwatchedCallRunsWhereItIsMade();
    void callToALocalServerRunsWhereItIsMade();
    void watchedCallRunsElsewhereWhileTheCallerIsToldItWaits();
    void quickCallIsNotWatched();
    void failureReachesTheCaller_data();
    void failureReachesTheCaller();
    void callInsideACallRunsThereAndThen();
    void callWhileAnotherWaitsIsRefused();
};

// With no watcher set, run executes the function on the calling thread, and nothing is left
// waiting afterwards.
void tst_serverwait::unwatchedCallRunsWhereItIsMade()
{
    std::thread::id ranOn;
    ServerWait::run([&] { ranOn = std::this_thread::get_id(); });
    QVERIFY(ranOn == std::this_thread::get_id());
    QVERIFY(!ServerWait::waiting());
}

void tst_serverwait::callToALocalServerRunsWhereItIsMade()
{
    // Watched but not networked: even a 60 ms call stays on the caller, and the watcher hears
    // nothing.
    Watched watched(false);
    std::thread::id ranOn;
    ServerWait::run([&] {
        std::this_thread::sleep_for(60ms);
        ranOn = std::this_thread::get_id();
    });
    QVERIFY(ranOn == std::this_thread::get_id());
    QCOMPARE(watched.watcher.waits, 0);

    // Unless every call is to be handed over.
    ServerWait::setHandOverAlways(true);
    ServerWait::run([&] {
        std::this_thread::sleep_for(60ms);
        ranOn = std::this_thread::get_id();
    });
    // This is switched back before the checks, since a failing QVERIFY returns at once and would
    // otherwise leave every later call handed over.
    ServerWait::setHandOverAlways(false);
    QVERIFY(ranOn != std::this_thread::get_id());
    QVERIFY(watched.watcher.waits > 0);
}

void tst_serverwait::watchedCallRunsElsewhereWhileTheCallerIsToldItWaits()
{
    Watched watched;
    std::thread::id ranOn;
    bool waitingMeanwhile = false;
    // Samples waiting() from inside the watcher's callback, that is, while the call is still
    // running elsewhere.
    watched.watcher.whileWaiting = [&] { waitingMeanwhile = ServerWait::waiting(); };
    const auto value = ServerWait::result([&] {
        ranOn = std::this_thread::get_id();
        std::this_thread::sleep_for(200ms);
        return std::make_unique<QString>(u"hecho"_s);
    });
    QCOMPARE(*value, u"hecho"_s);
    QVERIFY(ranOn != std::this_thread::get_id());
    QVERIFY(watched.watcher.onCaller);
    QVERIFY(waitingMeanwhile);
    QVERIFY(!ServerWait::waiting());
    // Every slice, not once: the windows are drawn all along.
    QVERIFY2(watched.watcher.waits >= 4, qPrintable(QString::number(watched.watcher.waits)));
    // The call sleeps 200 ms, so the time passed to waiting grows across calls and passes 100 ms
    // at least once.
    QVERIFY(watched.watcher.longest >= 100ms);
    QCOMPARE(watched.watcher.ends, 1);
}

void tst_serverwait::quickCallIsNotWatched()
{
    Watched watched;
    int calls = 0;
    int unwatched = 0;
    // Over 100 trivial calls, each one either reports a wait and exactly one end, or reports
    // neither.
    for (int i = 0; i < 100; ++i) {
        const int waitsBefore = watched.watcher.waits;
        const int endsBefore = watched.watcher.ends;
        ServerWait::run([&] { ++calls; });
        const bool waited = watched.watcher.waits > waitsBefore;
        // The end is told exactly when the wait was.
        QCOMPARE(watched.watcher.ends - endsBefore, waited ? 1 : 0);
        unwatched += waited ? 0 : 1;
    }
    QCOMPARE(calls, 100);
    // A hand-over takes far less than a slice; a busy machine may stretch a few.
    QVERIFY2(unwatched >= 50, qPrintable(QString::number(unwatched)));
}

void tst_serverwait::failureReachesTheCaller_data()
{
    QTest::addColumn<bool>("watched");
    QTest::addColumn<bool>("slow");
    QTest::newRow("unwatched") << false << false;
    QTest::newRow("watched, at once") << true << false;
    QTest::newRow("watched, after a wait") << true << true;
}

void tst_serverwait::failureReachesTheCaller()
{
    QFETCH(bool, watched);
    QFETCH(bool, slow);
    // Left empty for the unwatched row, so no watcher or network mode is set there.
    std::optional<Watched> watcher;
    if (watched)
        watcher.emplace();
    const auto pause = [slow] {
        if (slow)
            std::this_thread::sleep_for(100ms);
    };

    try {
        ServerWait::run([&] {
            pause();
            throw DbError(1205, u"Lock wait timeout exceeded"_s);
        });
        QFAIL("the server's refusal did not reach the caller");
    } catch (const DbError& error) {
        QCOMPARE(error.number(), 1205);
        QCOMPARE(error.text(), u"Lock wait timeout exceeded"_s);
    }
    // An exception that is not a DbError also reaches the caller with its own type.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, ServerWait::run([&] {
                                 pause();
                                 throw std::logic_error("out of step");
                             }));
    // The thread is free again for the next call.
    QCOMPARE(ServerWait::result([] { return 7; }), 7);
    QVERIFY(!ServerWait::waiting());
    // In the slow rows both failing calls waited, so ended is still told for each of them even
    // though they threw.
    if (watcher && slow)
        QVERIFY(watcher->watcher.ends >= 2);
}

void tst_serverwait::callInsideACallRunsThereAndThen()
{
    Watched watched;
    std::thread::id outer;
    std::thread::id inner;
    ServerWait::run([&] {
        outer = std::this_thread::get_id();
        // Made from the handed-over thread, this call runs right there and is not handed over
        // again. Its 60 ms sleep would otherwise be long enough to count as a wait.
        ServerWait::run([&] {
            std::this_thread::sleep_for(60ms);
            inner = std::this_thread::get_id();
        });
    });
    QVERIFY(outer != std::this_thread::get_id());
    QVERIFY(inner == outer);
}

void tst_serverwait::callWhileAnotherWaitsIsRefused()
{
    Watched watched;
    int refused = 0;
    bool ranBeside = false;
    // Each wait tries to start a second call. Every attempt throws logic_error before its function
    // runs, so refused ends up equal to waits.
    watched.watcher.whileWaiting = [&] {
        try {
            ServerWait::run([&] { ranBeside = true; });
        } catch (const std::logic_error&) {
            ++refused;
        }
    };
    bool ran = false;
    ServerWait::run([&] {
        std::this_thread::sleep_for(100ms);
        ran = true;
    });
    QVERIFY(ran);
    QVERIFY(!ranBeside);
    QVERIFY(refused > 0);
    QCOMPARE(refused, watched.watcher.waits);
    // Once the call ended, calls are taken again.
    watched.watcher.whileWaiting = {};
    ServerWait::run([&] { ranBeside = true; });
    QVERIFY(ranBeside);
}

QTEST_GUILESS_MAIN(tst_serverwait)
#include "tst_serverwait.moc"
