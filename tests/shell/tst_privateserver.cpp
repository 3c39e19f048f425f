// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/clientes.h"
#include "db/class1.h"
#include "server/localserver.h"
#include "db/module1.h"
#include "core/settings.h"
#include "db/sql.h"
#include "sales/ventas.h"
#include "shell/frmSplash.h"
#include "shell/inicio.h"
#include "shell/startup.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

// The program with its own server, from the splash on: the start behind the splash, one copy
// per data folder, and a server that dies while a screen is open.
class tst_privateserver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void theSplashTakesTheKeyWhileTheServerStarts();
    void aServerThatCannotStartIsReportedAndEndsWithOne();
    void aSecondCopySaysItIsOpenAndEnds();
    void aServerKilledUnderASaleIsStartedAgain();
    void aServerThatCannotComeBackIsReported();
    void theServerGoesWithAProgramThatIsKilled();

private:
    // The program started as the operator starts it, up to its main menu.
    std::unique_ptr<Startup> startToMenu();
    QString serverFolder() const { return db_->dataHome() + u"/tarquel"_s; }
    // Kills the running server as a crash or the out-of-memory killer would.
    qint64 killServer();
    qint64 serverPid() const;

    std::unique_ptr<TestDatabase> db_;
};

void tst_privateserver::init()
{
    // Private settings and data folders, and no host or socket: the program's own server.
    db_ = std::make_unique<TestDatabase>(false);
    QFile::remove(Settings::filePath());
    QVERIFY(Settings::connection().usesPrivateServer());
}

void tst_privateserver::cleanup()
{
    db_.reset();
}

std::unique_ptr<Startup> tst_privateserver::startToMenu()
{
    auto start = std::make_unique<Startup>();
    if (!start->begin())
        return nullptr;
    QTest::keyClick(start->splash(), Qt::Key_A);
    if (!QTest::qWaitFor([&] { return start->menu() != nullptr; }, 60000))
        return nullptr;
    return start;
}

qint64 tst_privateserver::serverPid() const
{
    QFile file(serverFolder() + u"/mariadb.pid"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

qint64 tst_privateserver::killServer()
{
    const qint64 pid = serverPid();
    if (pid <= 0 || ::kill(pid_t(pid), SIGKILL) != 0)
        return 0;
    // Gone once its parent has collected it.
    if (!QTest::qWaitFor([pid] { return ::kill(pid_t(pid), 0) != 0; }, 10000))
        return 0;
    return pid;
}

void tst_privateserver::theSplashTakesTheKeyWhileTheServerStarts()
{
    MessageRecorder boxes;
    {
        Startup start;
        QVERIFY(start.begin());
        // The first start creates the data folder: that takes seconds, and the splash is there.
        QVERIFY(!start.serverReady());
        QVERIFY(start.splash()->isVisible());
        QTest::keyClick(start.splash(), Qt::Key_A);
        QApplication::processEvents();
        QVERIFY(!start.menu());
        QVERIFY(start.splash());
        QTRY_VERIFY_WITH_TIMEOUT(start.menu(), 60000);
        QVERIFY(!start.splash());
        QVERIFY(Module1::conexion().db().isOpen());
        QSignalSpy finished(&start, &Startup::finished);
        start.menu()->Command1_Click();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 0);
    }
    // A later start: the key finds the server up and the menu follows at once.
    Startup again;
    QVERIFY(again.begin());
    QTRY_VERIFY_WITH_TIMEOUT(again.serverReady(), 60000);
    QTest::keyClick(again.splash(), Qt::Key_A);
    QTRY_VERIFY(again.menu());
    QVERIFY(boxes.calls().isEmpty());
    again.menu()->Command1_Click();
}

void tst_privateserver::aServerThatCannotStartIsReportedAndEndsWithOne()
{
    // The data folder would have to live below a plain file.
    QFile blocker(db_->dataHome());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    MessageRecorder boxes;
    Startup start;
    QSignalSpy finished(&start, &Startup::finished);
    QVERIFY(start.begin());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QCOMPARE(finished.first().first().toInt(), 1);
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().title, u"Tarquel"_s);
    QVERIFY(boxes.calls().first().text.startsWith(u"No se pudo iniciar la base de datos del programa.\n\n"_s));
    QVERIFY(boxes.calls().first().text.contains(serverFolder()));
    QVERIFY(!start.splash());
    QVERIFY(!start.menu());
}

void tst_privateserver::aSecondCopySaysItIsOpenAndEnds()
{
    MessageRecorder boxes;
    std::unique_ptr<Startup> first = startToMenu();
    QVERIFY(first);

    Startup second;
    QVERIFY(!second.begin());
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().text, Startup::alreadyOpen);
    QVERIFY(!second.splash());
    // The first copy's server and connection are untouched.
    QCOMPARE(Sql::consulta(u"SELECT COUNT(*) FROM clientes"_s).next(), true);

    first->menu()->Command1_Click();
    first.reset();
    QVERIFY(!LocalServer::answers(Settings::privateSocketPath()));
    // Once the first copy has ended the next one starts.
    std::unique_ptr<Startup> third = startToMenu();
    QVERIFY(third);
    QCOMPARE(boxes.calls().size(), 1);
    third->menu()->Command1_Click();
}

void tst_privateserver::aServerKilledUnderASaleIsStartedAgain()
{
    MessageRecorder boxes;
    std::unique_ptr<Startup> start = startToMenu();
    QVERIFY(start);
    Sql::cambio(u"INSERT INTO clientes (nombre, telefono, saldo, credito, cargo) VALUES ('Garcia, Ana', '', 0, 0, 'Otros')"_s);
    Sql::cambio(u"INSERT INTO articulos (codigo, nombre, preciovta) VALUES ('111', 'Alfajor', '2.50')"_s);

    ventas sale(Customer{u"1"_s, u"Garcia, Ana"_s});
    QVERIFY(showActive(sale));
    scan(control<QLineEdit>(&sale, u"Text1"_s), u"111"_s);
    QCOMPARE(control<FlexGrid>(&sale, u"Grid1"_s)->Rows(), 1);

    const qint64 killed = killServer();
    QVERIFY(killed > 0);
    QVERIFY(!LocalServer::answers(Settings::privateSocketPath()));

    // The next article and the save go on as if nothing had happened.
    scan(control<QLineEdit>(&sale, u"Text1"_s), u"111"_s);
    QCOMPARE(control<FlexGrid>(&sale, u"Grid1"_s)->Rows(), 2);
    // Once more, right before the save opens its transaction.
    const qint64 killedAgain = killServer();
    QVERIFY(killedAgain > 0);
    press(&sale, u"Command2"_s);
    for (const MsgBoxCall& call : boxes.calls())
        QVERIFY2(call.title == u"Tarquel"_s && call.text.contains(u'/'), qPrintable(call.text));
    QCOMPARE(boxes.calls().size(), 2);  // the two date boxes of a save, nothing else
    QSqlQuery stored = Sql::consulta(u"SELECT COUNT(*) FROM clientesxarticulos WHERE id_cliente = 1"_s);
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toInt(), 2);
    QVERIFY(serverPid() != killed && serverPid() != killedAgain);

    // The server started again is the program's: it goes when the program ends.
    start->menu()->Command1_Click();
    QVERIFY(!LocalServer::answers(Settings::privateSocketPath()));
}

void tst_privateserver::aServerThatCannotComeBackIsReported()
{
    MessageRecorder boxes;
    std::unique_ptr<Startup> start = startToMenu();
    QVERIFY(start);
    clientes screen;
    QVERIFY(showActive(screen));

    QVERIFY(killServer() > 0);
    // Its system tablespace destroyed, the server will not start again.
    QFile tablespace(serverFolder() + u"/mariadb/ibdata1"_s);
    QVERIFY(tablespace.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tablespace.write(QByteArray(1024, 'x'));
    tablespace.close();

    type(control<QLineEdit>(&screen, u"buscar1"_s), u"G"_s);
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls().first().text.contains(u"La base de datos del programa se detuvo y no se pudo iniciar de nuevo."_s),
             qPrintable(boxes.calls().first().text));
    QVERIFY(screen.isVisible());
    start->menu()->Command1_Click();
}

void tst_privateserver::theServerGoesWithAProgramThatIsKilled()
{
    // The real program, started on the splash; its server is started from a thread of its own.
    QProcess program;
    program.setProgram(qEnvironmentVariable("TARQUEL_BINARY_DIR") + u"/tarquel"_s);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start();
    QVERIFY(program.waitForStarted());
    const bool answered = QTest::qWaitFor([&] {
        return LocalServer::answers(Settings::privateSocketPath()) || program.state() == QProcess::NotRunning;
    }, 120000) && program.state() == QProcess::Running;
    if (!answered) {
        QFile log(serverFolder() + u"/mariadb.err"_s);
        const QByteArray serverLog = log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : QByteArray();
        QFAIL(qPrintable(u"the program's server never answered; program %1, said: %2\nserver log: %3"_s.arg(
            program.state() == QProcess::Running ? u"still running"_s : u"ended"_s,
            QString::fromLocal8Bit(program.readAll()), QString::fromLocal8Bit(serverLog))));
    }
    const qint64 pid = serverPid();
    QVERIFY(pid > 0);

    program.kill();
    QVERIFY(program.waitForFinished());
    QVERIFY(QTest::qWaitFor([pid] { return ::kill(pid_t(pid), 0) != 0; }, 60000));
    QVERIFY(!LocalServer::answers(Settings::privateSocketPath()));
}

QTEST_MAIN(tst_privateserver)
#include "tst_privateserver.moc"
