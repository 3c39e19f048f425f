// SPDX-License-Identifier: GPL-3.0-or-later
// A till whose network stops silently in the middle of a sale or a payment: the statement is
// cut after the timeout, the screen is drawn and says it waits meanwhile, the operator is told in
// Spanish that the outcome is unknown, nothing is stored twice, and the key is resolved later. The
// network is a proxy the test stalls.
#include "accounts/saldos.h"
#include "db/class1.h"
#include "db/module1.h"
#include "db/operacionespendientes.h"
#include "db/sql.h"
#include "db/serverwait.h"
#include "sales/ventas.h"
#include "tests/support/faults.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/tcpproxy.h"
#include "tests/support/testdatabase.h"
#include "toolkit/serverwaitnote.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QTimer>

#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

namespace {

// Seconds the program waits for the network in these tests.
constexpr int timeoutSeconds = 2;

// Once, at the stage and (for AfterStatement) on a statement holding `fragment`: the proxy stalls.
Sql::FaultPoint::Hook stallAt(Sql::FaultPoint::Stage at, std::function<void()> stall, const QString& fragment = {})
{
    auto done = std::make_shared<bool>(false);
    return [=](Sql::FaultPoint::Stage stage, const QString& statement) {
        if (*done || stage != at || !statement.contains(fragment))
            return;
        *done = true;
        stall();
    };
}

// Runs `look` a moment into a wait, from an event the till delivers meanwhile: posted from another
// thread, since timers wait for the call.
class LookDuringWait {
public:
    explicit LookDuringWait(std::function<void()> look) : look_(std::move(look)) {}
    ~LookDuringWait() { finish(); }
    LookDuringWait(const LookDuringWait&) = delete;
    LookDuringWait& operator=(const LookDuringWait&) = delete;

    void start()
    {
        thread_ = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            QMetaObject::invokeMethod(qApp, look_, Qt::QueuedConnection);
        });
    }
    void finish()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::function<void()> look_;
    std::thread thread_;
};

// The waiting note's text on the screen; empty when none is shown.
QString noteOn(const QWidget* screen)
{
    const auto* note = screen->findChild<QLabel*>(ServerWaitNote::noteName);
    return note && note->isVisible() ? note->text() : QString();
}

} // namespace

class tst_stallednetwork : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void saleStalledBeforeCommitIsStoredOnceWhenPressedAgain();
    void saleWhoseAnswerIsLostIsResolvedAtTheNextStart();
    void paymentStalledIsTakenOnceWhenPressedAgain();
    void zombieSessionLocksGoAfterTheReconnect();
    void tillIsDrawnAndTakesNoInputWhileItWaits();

private:
    std::unique_ptr<ventas> openSale();
    std::unique_ptr<saldos> openAccount();
    int count(const QString& table) { return db_->value(u"SELECT COUNT(*) FROM "_s + table).toInt(); }
    // Presses a button and checks the till gave up within the timeouts, not minutes later.
    void pressBounded(QWidget* screen, const QString& button);

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TcpProxy> proxy_;
    int ana_ = 0;
};

void tst_stallednetwork::init()
{
    db_ = std::make_unique<TestDatabase>();
    proxy_ = std::make_unique<TcpProxy>(TestDatabase::serverSocket());
    db_->setSetting(u"database/host"_s, u"127.0.0.1"_s);
    db_->setSetting(u"database/port"_s, proxy_->port());
    db_->setSetting(u"database/timeout"_s, timeoutSeconds);
    Module1::AbrirConexion();
    ana_ = db_->addCliente(u"Garcia, Ana"_s);
    db_->addArticulo(u"111"_s, u"Alfajor"_s, u"2.50"_s);
    const int chicle = db_->addArticulo(u"333"_s, u"Chicle"_s, u"0.30"_s);
    db_->addLinea(ana_, chicle, u"2026-01-05"_s, u"2"_s);
    db_->addLinea(ana_, chicle, u"2026-01-06"_s, u"1"_s);
}

void tst_stallednetwork::cleanup()
{
    Sql::FaultPoint::set({});
    Module1::CerrarConexion();
    proxy_.reset();
    db_.reset();
}

std::unique_ptr<ventas> tst_stallednetwork::openSale()
{
    auto screen = std::make_unique<ventas>(Customer{QString::number(ana_), u"Garcia, Ana"_s});
    if (!showActive(*screen))
        qFatal("the sale screen did not show");
    return screen;
}

std::unique_ptr<saldos> tst_stallednetwork::openAccount()
{
    auto screen = std::make_unique<saldos>(Customer{QString::number(ana_), u"Garcia, Ana"_s});
    if (!showActive(*screen))
        qFatal("the account screen did not show");
    return screen;
}

void tst_stallednetwork::pressBounded(QWidget* screen, const QString& button)
{
    QElapsedTimer timer;
    timer.start();
    press(screen, button);
    // The statement's read timeout and one attempt to connect again for the lookup, with room.
    QVERIFY2(timer.elapsed() < (3 * timeoutSeconds + 5) * 1000, qPrintable(QString::number(timer.elapsed())));
}

void tst_stallednetwork::saleStalledBeforeCommitIsStoredOnceWhenPressedAgain()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(control<QLineEdit>(screen.get(), u"Text1"_s), u"111"_s);
    {
        ScopedFault fault(stallAt(Sql::FaultPoint::Stage::BeforeCommit, [this] { proxy_->stallAll(); }));
        pressBounded(screen.get(), u"Command2"_s);
    }
    QCOMPARE(boxes.calls().size(), 3);
    const QString said = boxes.calls().last().text;
    QVERIFY2(said.startsWith(u"Error 2013"_s) && said.contains(u"No se sabe si la venta quedó guardada"_s)
                 && said.contains(u"NO la ingrese de nuevo"_s),
             qPrintable(said));
    QVERIFY(screen->isVisible());
    QVERIFY(!screen->takeNext());
    QCOMPARE(OperacionesPendientes::todas().size(), 1);
    QCOMPARE(OperacionesPendientes::todas().first().cliente, u"Garcia, Ana"_s);

    // Cancelling now asks first; answered No, the sale stays.
    boxes.answerNext(MsgBox::No);
    press(screen.get(), u"Command1"_s);
    QCOMPARE(boxes.calls().size(), 4);
    QVERIFY(boxes.calls().last().text.contains(u"puede que ya esté en la cuenta"_s));
    QVERIFY(screen->isVisible());

    // The network comes back: pressed again, the sale is stored once and the key is resolved.
    proxy_->resume();
    press(screen.get(), u"Command2"_s);
    QCOMPARE(count(u"clientesxarticulos WHERE fechapago='0000-00-00' AND id_articulo IN "
                   "(SELECT id FROM articulos WHERE codigo='111')"_s),
             1);
    QCOMPARE(count(u"operaciones"_s), 1);
    QVERIFY(OperacionesPendientes::todas().isEmpty());
    QVERIFY(screen->takeNext());
}

void tst_stallednetwork::saleWhoseAnswerIsLostIsResolvedAtTheNextStart()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(control<QLineEdit>(screen.get(), u"Text1"_s), u"111"_s);
    {
        // COMMIT reaches the server; its answer never comes back.
        ScopedFault fault(stallAt(Sql::FaultPoint::Stage::BeforeCommit, [this] { proxy_->stallReplies(); }));
        pressBounded(screen.get(), u"Command2"_s);
    }
    QVERIFY(boxes.calls().last().text.contains(u"No se sabe si la venta quedó guardada"_s));
    // The network comes back and the operator cancels anyway, after the warning.
    proxy_->resume();
    const qsizetype shown = boxes.calls().size();
    press(screen.get(), u"Command1"_s);
    QCOMPARE(boxes.calls().size(), shown + 1);
    QVERIFY(boxes.calls().last().text.contains(u"¿Cancelar la venta igual?"_s));
    QVERIFY(screen->takeNext());

    // The next start looks the key up and names the customer and what it found.
    const QStringList found = OperacionesPendientes::resolver();
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first().startsWith(u"La venta a Garcia, Ana del "_s)
                 && found.first().endsWith(u": quedó guardada; no la ingrese de nuevo."_s),
             qPrintable(found.first()));
    QVERIFY(OperacionesPendientes::todas().isEmpty());
    QCOMPARE(count(u"operaciones"_s), 1);
    QCOMPARE(count(u"clientesxarticulos"_s), 3);
}

void tst_stallednetwork::paymentStalledIsTakenOnceWhenPressedAgain()
{
    MessageRecorder boxes;
    auto screen = openAccount();
    auto* ingresar = control<QLineEdit>(screen.get(), u"ingresar"_s);
    QTest::keyClicks(ingresar, u"5"_s);
    // While it waits the screen says so, and a key typed into the amount is not taken.
    QString noteMeanwhile;
    LookDuringWait look([&] {
        noteMeanwhile = noteOn(screen.get());
        QTest::keyClicks(ingresar, u"9"_s);
    });
    {
        ScopedFault fault(stallAt(Sql::FaultPoint::Stage::BeforeCommit, [&] {
            proxy_->stallReplies();
            look.start();
        }));
        pressBounded(screen.get(), u"Command2"_s);
    }
    look.finish();
    QVERIFY2(noteMeanwhile.startsWith(u"Esperando respuesta del servidor de la base de datos"_s), qPrintable(noteMeanwhile));
    QVERIFY(noteOn(screen.get()).isEmpty());
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls().last().text.contains(u"No se sabe si el pago quedó registrado"_s),
             qPrintable(boxes.calls().last().text));
    // The payment stays as typed, under its key.
    QCOMPARE(ingresar->text(), u"5"_s);
    QCOMPARE(OperacionesPendientes::todas().size(), 1);
    QCOMPARE(OperacionesPendientes::todas().first().detalle, u"$ 5"_s);

    proxy_->resume();
    press(screen.get(), u"Command2"_s);
    QVERIFY2(boxes.calls().last().text.contains(u"el pago quedó registrado"_s), qPrintable(boxes.calls().last().text));
    QCOMPARE(count(u"clientesxarticulos WHERE fechapago<>'0000-00-00'"_s), 2);
    QCOMPARE(count(u"operaciones"_s), 1);
    QCOMPARE(control<QLineEdit>(screen.get(), u"Favor"_s)->text(), u"4.1"_s);
    QVERIFY(OperacionesPendientes::todas().isEmpty());
}

void tst_stallednetwork::zombieSessionLocksGoAfterTheReconnect()
{
    MessageRecorder boxes;
    auto screen = openAccount();
    QTest::keyClicks(control<QLineEdit>(screen.get(), u"ingresar"_s), u"5"_s);
    const qint64 before = Module1::conexion().session().id();
    {
        // The network drops once the payment holds the customer's items.
        ScopedFault fault(stallAt(Sql::FaultPoint::Stage::AfterStatement, [this] { proxy_->stallAll(); },
                                  u"FOR UPDATE"_s));
        pressBounded(screen.get(), u"Command2"_s);
    }
    QVERIFY(boxes.calls().last().text.contains(u"No se sabe si el pago quedó registrado"_s));

    // The server still holds the old session and its locks: another till waits on them.
    QSqlDatabase other = db_->otherConnection(u"otra"_s);
    QSqlQuery query(other);
    QVERIFY(query.exec(u"SET SESSION innodb_lock_wait_timeout=1"_s));
    QVERIFY(!query.exec(u"SELECT id FROM clientesxarticulos WHERE id_cliente=%1 FOR UPDATE"_s.arg(ana_)));
    QCOMPARE(query.lastError().nativeErrorCode(), u"1205"_s);
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=?"_s, {before}), u"1"_s);

    // The network comes back; the program's next connection ends the old session.
    proxy_->resume();
    Sql::consulta(u"SELECT 1"_s);
    QVERIFY(Module1::conexion().session().id() != before);
    QTRY_COMPARE(db_->value(u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=?"_s, {before}), u"0"_s);
    QVERIFY2(query.exec(u"SELECT id FROM clientesxarticulos WHERE id_cliente=%1 FOR UPDATE"_s.arg(ana_)),
             qPrintable(query.lastError().text()));
    QCOMPARE(count(u"clientesxarticulos WHERE fechapago<>'0000-00-00'"_s), 0);
}

void tst_stallednetwork::tillIsDrawnAndTakesNoInputWhileItWaits()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(control<QLineEdit>(screen.get(), u"Text1"_s), u"111"_s);

    // What the screen is like a second into the wait.
    bool looked = false;
    bool callRunning = false;
    QString noteText;
    QColor noteColour;
    bool escapeTaken = true;
    qsizetype boxesBefore = -1;
    qsizetype boxesMeanwhile = -2;
    bool timerFired = false;
    bool timerFiredBefore = true;
    LookDuringWait look([&] {
        looked = true;
        timerFiredBefore = timerFired;
        callRunning = ServerWait::waiting();
        noteText = noteOn(screen.get());
        if (noteText.isEmpty())
            return;
        const auto* note = screen->findChild<QLabel*>(ServerWaitNote::noteName);
        const QImage drawn = screen->grab().toImage();
        noteColour = drawn.pixelColor(note->geometry().topLeft() + QPoint(6, 6));
        // Escape cancels a sale: while the till waits, it is not taken.
        QTest::keyClick(screen.get(), Qt::Key_Escape);
        press(screen.get(), u"Command1"_s);
        boxesMeanwhile = boxes.calls().size();
        escapeTaken = !screen->isVisible();
    });
    {
        ScopedFault fault(stallAt(Sql::FaultPoint::Stage::BeforeCommit, [&] {
            proxy_->stallAll();
            boxesBefore = boxes.calls().size();
            look.start();
            QTimer::singleShot(10, this, [&] { timerFired = true; });
        }));
        pressBounded(screen.get(), u"Command2"_s);
    }
    look.finish();

    QVERIFY(looked);
    QVERIFY(callRunning);
    QVERIFY2(noteText.startsWith(u"Esperando respuesta del servidor de la base de datos… 1 s"_s), qPrintable(noteText));
    QCOMPARE(noteColour, QColor(255, 255, 225));
    QVERIFY(!escapeTaken);
    QCOMPARE(boxesMeanwhile, boxesBefore);
    // A timer due at once waited for the call.
    QVERIFY(!timerFiredBefore);
    QTRY_VERIFY(timerFired);

    // The call gave up: the note went, the operator is told, and the sale is still there.
    QVERIFY(!ServerWait::waiting());
    QVERIFY(noteOn(screen.get()).isEmpty());
    QVERIFY(boxes.calls().last().text.contains(u"No se sabe si la venta quedó guardada"_s));
    QVERIFY(screen->isVisible());
    QCOMPARE(OperacionesPendientes::todas().size(), 1);
}

QTEST_MAIN(tst_stallednetwork)
#include "tst_stallednetwork.moc"
