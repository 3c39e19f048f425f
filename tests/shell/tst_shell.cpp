// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/class1.h"
#include "data/localserver.h"
#include "data/module1.h"
#include "data/settings.h"
#include "shell/backupcommand.h"
#include "shell/frmSplash.h"
#include "shell/inicio.h"
#include "shell/startup.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/testdatabase.h"
#include "toolkit/hotzone.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Start-up, the main menu and the backup command.
class tst_shell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { db = std::make_unique<TestDatabase>(false); }
    void cleanup() { db.reset(); }

    void characterKeyOnTheSplashOpensTheMenu_data();
    void characterKeyOnTheSplashOpensTheMenu();
    void clicksAndKeysWithoutCharacterDoNothing();
    void salirClosesTheConnectionAndEndsWithZero_data();
    void salirClosesTheConnectionAndEndsWithZero();
    void connectionFailureEndsWithTheReport();
    void menuLayout();
    void hotZonesShowTheHandOnlyAfterAMove();
    void backupScriptIsInstalledBesideTheProgram();
    void backupStartsTheScriptWithoutWaiting();
    void backupReportsAScriptThatCannotRun_data();
    void backupReportsAScriptThatCannotRun();
    void privateServerFromStartToEnd();

private:
    Startup* startWithSplash(MessageRecorder& boxes);
    QString writeScript(const QString& body, bool executable = true);

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Startup> startup;
    QTemporaryDir scripts;
};

Startup* tst_shell::startWithSplash(MessageRecorder&)
{
    startup = std::make_unique<Startup>();
    if (!startup->begin())
        return nullptr;
    return startup.get();
}

QString tst_shell::writeScript(const QString& body, bool executable)
{
    const QString path = scripts.path() + QStringLiteral("/guarda.sh");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    return path;
}

void tst_shell::characterKeyOnTheSplashOpensTheMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("letter") << int(Qt::Key_A);
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("escape") << int(Qt::Key_Escape);
    QTest::newRow("backspace") << int(Qt::Key_Backspace);
}

void tst_shell::characterKeyOnTheSplashOpensTheMenu()
{
    QFETCH(int, key);
    MessageRecorder boxes;
    Startup* start = startWithSplash(boxes);
    QVERIFY(start);
    QVERIFY(start->splash()->isVisible());
    QCOMPARE(start->splash()->size(), QSize(500, 299));
    QVERIFY(!Module1::conexion().db().isOpen());

    QTest::keyClick(start->splash(), Qt::Key(key));
    QTRY_VERIFY(start->menu());
    QVERIFY(!start->splash());
    QVERIFY(start->menu()->isVisible());
    QVERIFY(Module1::conexion().db().isOpen());
    QVERIFY(boxes.calls().isEmpty());
}

void tst_shell::clicksAndKeysWithoutCharacterDoNothing()
{
    MessageRecorder boxes;
    Startup* start = startWithSplash(boxes);
    QVERIFY(start);
    QTest::mouseClick(start->splash(), Qt::LeftButton, {}, QPoint(100, 100));
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Down, Qt::Key_F5, Qt::Key_Shift, Qt::Key_Control})
        QTest::keyClick(start->splash(), key);
    // Whatever those keys set going has run once the events they posted are handled.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!start->menu());
    QVERIFY(start->splash()->isVisible());
    QVERIFY(!Module1::conexion().db().isOpen());
    // The same splash does answer a key with a character.
    QTest::keyClick(start->splash(), Qt::Key_A);
    QTRY_VERIFY(start->menu());
}

void tst_shell::salirClosesTheConnectionAndEndsWithZero_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("click") << 0;
    QTest::newRow("enter") << 1;
    QTest::newRow("space") << 2;
}

void tst_shell::salirClosesTheConnectionAndEndsWithZero()
{
    QFETCH(int, way);
    MessageRecorder boxes;
    Startup* start = startWithSplash(boxes);
    QVERIFY(start);
    QSignalSpy finished(start, &Startup::finished);
    QTest::keyClick(start->splash(), Qt::Key_X);
    QTRY_VERIFY(start->menu());
    inicio* menu = start->menu();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    auto* salir = menu->findChild<QPushButton*>(QStringLiteral("Command1"));
    QTRY_COMPARE(QApplication::focusWidget(), salir);

    if (way == 0)
        QTest::mouseClick(salir, Qt::LeftButton);
    else
        QTest::keyClick(QApplication::focusWidget(), way == 1 ? Qt::Key_Return : Qt::Key_Space);

    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 0);
    QVERIFY(!Module1::conexion().db().isOpen());
}

void tst_shell::connectionFailureEndsWithTheReport()
{
    db->setSetting(QStringLiteral("database/name"), QStringLiteral("no_such_database"));
    MessageRecorder boxes;
    Startup* start = startWithSplash(boxes);
    QVERIFY(start);
    QSignalSpy finished(start, &Startup::finished);
    QTest::keyClick(start->splash(), Qt::Key_A);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 1);
    QVERIFY(!start->menu());
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().title, QStringLiteral("Tarquel"));
    QVERIFY(boxes.calls().first().text.contains(QStringLiteral("1049")));
}

void tst_shell::menuLayout()
{
    inicio menu;
    menu.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(menu.windowFlags().testFlag(Qt::FramelessWindowHint));
    auto* salir = menu.findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(salir->text(), QStringLiteral("Salir"));
    QCOMPARE(salir->geometry(), QRect(696, 552, 81, 25));
    // Rectangles in pixels: left, top, width, height.
    QCOMPARE(menu.hotZone(3)->geometry(), QRect(72, 224, 137, 153));
    QCOMPARE(menu.hotZone(1)->geometry(), QRect(248, 208, 129, 169));
    QCOMPARE(menu.hotZone(2)->geometry(), QRect(416, 216, 153, 161));
    QCOMPARE(menu.hotZone(4)->geometry(), QRect(608, 208, 153, 153));
    // "Salir" is the only control that takes the focus.
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(menu.hotZone(i)->focusPolicy(), Qt::NoFocus);
}

void tst_shell::hotZonesShowTheHandOnlyAfterAMove()
{
    inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(menu.hotZone(i)->mousePointer(), 0);
    QTest::mouseMove(menu.hotZone(2), QPoint(20, 20));
    QTRY_COMPARE(menu.hotZone(2)->mousePointer(), HotZone::customPointer);
    QCOMPARE(menu.hotZone(2)->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(menu.hotZone(1)->mousePointer(), 0);
    // The background outside the zones keeps the arrow.
    QCOMPARE(menu.cursor().shape(), Qt::ArrowCursor);
}

void tst_shell::backupScriptIsInstalledBesideTheProgram()
{
    const QFileInfo installed(qEnvironmentVariable("TARQUEL_BINARY_DIR") + QStringLiteral("/guarda.sh"));
    QVERIFY(installed.isFile());
    QVERIFY(installed.isExecutable());
    QVERIFY(Settings::backupScript().endsWith(QStringLiteral("/guarda.sh")));
}

void tst_shell::backupStartsTheScriptWithoutWaiting()
{
    const QString marker = scripts.path() + QStringLiteral("/done");
    const QString go = scripts.path() + QStringLiteral("/go");
    // The script finishes only once the test lets it (or after a minute, so that it never
    // outlives the run).
    const QString script = writeScript(
        QStringLiteral("for i in $(seq 1200); do [ -e '%1' ] && break; sleep 0.05; done\necho $# > '%2'")
            .arg(go, marker));
    db->setSetting(QStringLiteral("backup/script"), script);
    MessageRecorder boxes;
    inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QTest::mouseClick(menu.hotZone(4), Qt::LeftButton, {}, QPoint(30, 30));

    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(boxes.calls().at(0).text, BackupCommand::announcement);
    QCOMPARE(boxes.calls().at(0).style, 32);
    QCOMPARE(boxes.calls().at(0).title, QStringLiteral("Tarquel"));
    QCOMPARE(boxes.calls().at(1).text, QStringLiteral("Copia de respaldo terminada"));
    QCOMPARE(boxes.calls().at(1).style, 32);
    // The click came back while the script still runs.
    QVERIFY(!QFile::exists(marker));
    QFile goFile(go);
    QVERIFY(goFile.open(QIODevice::WriteOnly));
    goFile.close();
    // Started with no arguments.
    const auto written = [&marker] {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
    QTRY_COMPARE_WITH_TIMEOUT(written(), QByteArray("0"), 10000);
}

void tst_shell::backupReportsAScriptThatCannotRun_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("words");
    QTest::newRow("missing") << false << 53 << "No se encontró";
    QTest::newRow("not executable") << true << 75 << "No se puede ejecutar";
}

void tst_shell::backupReportsAScriptThatCannotRun()
{
    QFETCH(bool, exists);
    QFETCH(int, number);
    QFETCH(QString, words);
    const QString script = exists ? writeScript(QStringLiteral("exit 0"), false)
                                  : scripts.path() + QStringLiteral("/missing.sh");
    MessageRecorder boxes;
    QVERIFY(!BackupCommand::run(script));
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(boxes.calls().at(0).text, BackupCommand::announcement);
    QCOMPARE(boxes.calls().at(1).title, QStringLiteral("Tarquel"));
    QVERIFY(boxes.calls().at(1).text.contains(QString::number(number)));
    QVERIFY(boxes.calls().at(1).text.contains(words));
    QVERIFY(boxes.calls().at(1).text.contains(script));
}

void tst_shell::privateServerFromStartToEnd()
{
    // No host and no socket: the program runs its own server under XDG_DATA_HOME.
    QFile::remove(Settings::filePath());
    QVERIFY(Settings::connection().usesPrivateServer());
    MessageRecorder boxes;
    Startup* start = startWithSplash(boxes);
    QVERIFY2(start, boxes.calls().isEmpty() ? "" : qPrintable(boxes.calls().first().text));
    const QString socket = Settings::privateSocketPath();
    QVERIFY(socket.startsWith(db->dataHome()));
    // The server starts behind the splash.
    QTRY_VERIFY_WITH_TIMEOUT(start->serverReady(), 60000);
    QVERIFY(LocalServer::answers(socket));

    QSignalSpy finished(start, &Startup::finished);
    QTest::keyClick(start->splash(), Qt::Key_A);
    QTRY_VERIFY(start->menu());
    QCOMPARE(Module1::conexion().db().databaseName(), QStringLiteral("tarquel"));
    QVERIFY(Module1::conexion().db().isOpen());

    start->menu()->Command1_Click();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!LocalServer::answers(socket));
}

QTEST_MAIN(tst_shell)
#include "tst_shell.moc"
