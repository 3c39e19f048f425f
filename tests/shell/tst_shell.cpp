// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/backupoutcome.h"
#include "db/class1.h"
#include "server/localserver.h"
#include "db/module1.h"
#include "core/settings.h"
#include "shell/backupcommand.h"
#include "shell/frmSplash.h"
#include "shell/inicio.h"
#include "shell/startup.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/testdatabase.h"
#include "toolkit/hotzone.h"
#include "toolkit/pictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>

// Start-up, the main menu and the backup command.
class tst_shell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test function gets a fresh TestDatabase. The data-driven rows run init and cleanup once
    // per row, so no row sees an earlier row's settings or users.
    void init() { db = std::make_unique<TestDatabase>(false); }
    void cleanup()
    {
        // home_ is set only after privateHome() has run. HOME is put back before the temporary
        // folder is deleted, so the variable never names a removed folder once cleanup ends.
        if (home_) {
            qputenv("HOME", savedHome_);
            home_.reset();
        }
        // The database goes last. The startup member is not reset here: it lives until the next
        // startWithSplash replaces it or the test object is destroyed.
        db.reset();
    }

    void characterKeyOnTheSplashOpensTheMenu_data();
    void characterKeyOnTheSplashOpensTheMenu();
    void clicksAndKeysWithoutCharacterDoNothing();
    void salirClosesTheConnectionAndEndsWithZero_data();
    void salirClosesTheConnectionAndEndsWithZero();
    void connectionFailureEndsWithTheReport();
    void menuLayout();
    void theVersionOnTheBadgesIsTheProgramsOwn();
    void hotZonesShowTheHandOnlyAfterAMove();
    void backupScriptIsInstalledBesideTheProgram();
    void backupRunsWhileTheOperatorWorksAndTellsTheOutcome();
    void backupOutcomeOnScreen_data();
    void backupOutcomeOnScreen();
    void salirWaitsForARunningBackup();
    void menuTellsOfTheLastBackupAtStart_data();
    void menuTellsOfTheLastBackupAtStart();
    void backupReportsAScriptThatCannotRun_data();
    void backupReportsAScriptThatCannotRun();
    void privateServerFromStartToEnd();

private:
    Startup* startWithSplash(MessageRecorder& boxes);
    QString writeScript(const QString& body, bool executable = true);
    // Points HOME at a folder of its own (where the backup script keeps its copies and log)
    // until cleanup.
    QString privateHome();

    // The value HOME had before privateHome() replaced it. It is restored in cleanup only while
    // home_ is non-null.
    QByteArray savedHome_;
    std::unique_ptr<QTemporaryDir> home_;

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Startup> startup;
    // A single temporary folder for the whole test object. Scripts and the runs, go and done files
    // of every test land in it.
    QTemporaryDir scripts;
};

Startup* tst_shell::startWithSplash(MessageRecorder&)
{
    // Assigning a new Startup destroys the one an earlier test left behind. The returned pointer
    // stays valid only until the next call.
    startup = std::make_unique<Startup>();
    // When begin() fails the caller gets nullptr, but the failed Startup is still kept in the
    // startup member.
    if (!startup->begin())
        return nullptr;
    return startup.get();
}

QString tst_shell::privateHome()
{
    // HOME is read before it is overwritten, so cleanup can put the caller's value back.
    savedHome_ = qgetenv("HOME");
    home_ = std::make_unique<QTemporaryDir>();
    qputenv("HOME", home_->path().toUtf8());
    return home_->path();
}

QString tst_shell::writeScript(const QString& body, bool executable)
{
    // The name is fixed, so each call replaces the script an earlier call wrote in the same
    // folder.
    const QString path = scripts.path() + QStringLiteral("/guarda.sh");
    QFile file(path);
    // Truncate keeps a shorter body from leaving the tail of a longer earlier script behind it.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // For example, the body "exit 0" becomes the file "#!/bin/sh\nexit 0\n".
    file.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
    file.close();
    // Only the owner may read and write. Without ExeOwner the file exists but cannot be run, which
    // the "not executable" row of backupReportsAScriptThatCannotRun relies on.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    return path;
}

void tst_shell::characterKeyOnTheSplashOpensTheMenu_data()
{
    // The key is stored as an int and cast back with Qt::Key(key) in the test. Every row is a key
    // for which QTest puts a character in the event's text, Escape and Backspace included.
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
    // The splash is expected at exactly 500 × 299 pixels.
    QCOMPARE(start->splash()->size(), QSize(500, 299));
    // No connection is open while the splash waits, so the database work begins only with the key.
    QVERIFY(!Module1::conexion().db().isOpen());

    QTest::keyClick(start->splash(), Qt::Key(key));
    // The menu may appear only after queued work, so the check is retried rather than made once.
    QTRY_VERIFY(start->menu());
    // splash() returns null once the menu has replaced it.
    QVERIFY(!start->splash());
    QVERIFY(start->menu()->isVisible());
    QVERIFY(Module1::conexion().db().isOpen());
    // A good start raises no message box.
    QVERIFY(boxes.calls().isEmpty());
}

void tst_shell::clicksAndKeysWithoutCharacterDoNothing()
{
    MessageRecorder boxes;
    Startup* start = startWithSplash(boxes);
    QVERIFY(start);
    // The point (100, 100) lies inside the 500 × 299 splash, so the click does reach it.
    QTest::mouseClick(start->splash(), Qt::LeftButton, {}, QPoint(100, 100));
    // Arrows, F5 and the bare modifiers send key events with empty text.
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
    // 0 clicks Salir; 1 and 2 press Return or Space on whichever widget has the focus.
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
    // The window must be exposed before it can take the focus checked next.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    auto* salir = menu->findChild<QPushButton*>(QStringLiteral("Command1"));
    // Salir must get the focus by itself. The Return and Space rows send their key to the focus
    // widget, so without this check they could press something else.
    QTRY_COMPARE(QApplication::focusWidget(), salir);

    if (way == 0)
        QTest::mouseClick(salir, Qt::LeftButton);
    else
        QTest::keyClick(QApplication::focusWidget(), way == 1 ? Qt::Key_Return : Qt::Key_Space);

    // There is no QTRY here: finished must already have fired exactly once, with 0, inside the
    // click or key.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 0);
    QVERIFY(!Module1::conexion().db().isOpen());
}

void tst_shell::connectionFailureEndsWithTheReport()
{
    // This database name does not exist on the server, so opening the connection fails after the
    // key.
    db->setSetting(QStringLiteral("database/name"), QStringLiteral("no_such_database"));
    MessageRecorder boxes;
    Startup* start = startWithSplash(boxes);
    QVERIFY(start);
    QSignalSpy finished(start, &Startup::finished);
    QTest::keyClick(start->splash(), Qt::Key_A);
    // Failure ends with code 1, and no menu is built.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 1);
    QVERIFY(!start->menu());
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().title, QStringLiteral("Tarquel"));
    // Only the number 1049 is checked in the report's text, not its wording.
    QVERIFY(boxes.calls().first().text.contains(QStringLiteral("1049")));
}

void tst_shell::menuLayout()
{
    // The menu is built on its own, without Startup and without a connection, just to check its
    // layout.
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

    // On the 800 x 600 screen nothing is centred or added: away from the two buttons, every
    // pixel is the picture's.
    QCOMPARE(menu.size(), QSize(800, 600));
    // The menu as drawn is compared with the picture at scale 1.0. Both must be 800 × 600.
    const QImage shown = menu.grab().toImage();
    const QImage picture = Pictures::scaled(QStringLiteral(":/pictures/inicio.jpg"), 1.0, 1.0).toImage();
    QCOMPARE(picture.size(), QSize(800, 600));
    // The rectangle covers both buttons: from x 600 to 777, which is the end of Salir (696 + 81).
    // Widened by 2 on every side, it becomes 598..779 by 550..579, so the buttons' edges are
    // ignored too.
    const QRect buttons = QRect(600, 552, 177, 25).adjusted(-2, -2, 2, 2);
    // The check samples every third pixel in each direction: 200 rows by 267 columns, about 53,400
    // points. It fails on the first one that differs and names it.
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 800; x += 3)
            if (!buttons.contains(x, y) && shown.pixel(x, y) != picture.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
}

void tst_shell::hotZonesShowTheHandOnlyAfterAMove()
{
    inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Before any mouse move, every zone keeps pointer 0.
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(menu.hotZone(i)->mousePointer(), 0);
    // The move to (20, 20) lands inside zone 2. Only that zone should switch to its own cursor.
    QTest::mouseMove(menu.hotZone(2), QPoint(20, 20));
    // The pointer changes in answer to the move event, so the check is retried.
    QTRY_COMPARE(menu.hotZone(2)->mousePointer(), HotZone::customPointer);
    QCOMPARE(menu.hotZone(2)->cursor().shape(), Qt::BitmapCursor);
    // Zone 1 got no move event and keeps its plain pointer.
    QCOMPARE(menu.hotZone(1)->mousePointer(), 0);
    // The background outside the zones keeps the arrow.
    QCOMPARE(menu.cursor().shape(), Qt::ArrowCursor);
}

void tst_shell::backupScriptIsInstalledBesideTheProgram()
{
    // TARQUEL_BINARY_DIR comes from the environment. The installed script must be both present and
    // executable there.
    const QFileInfo installed(qEnvironmentVariable("TARQUEL_BINARY_DIR") + QStringLiteral("/guarda.sh"));
    QVERIFY(installed.isFile());
    QVERIFY(installed.isExecutable());
    QVERIFY(Settings::backupScript().endsWith(QStringLiteral("/guarda.sh")));
}

void tst_shell::backupRunsWhileTheOperatorWorksAndTellsTheOutcome()
{
    // Each run appends its argument count to runs. The script waits until go exists.
    const QString runs = scripts.path() + QStringLiteral("/runs");
    const QString go = scripts.path() + QStringLiteral("/go");
    // The script finishes only once the test lets it (or after a minute, so that it never
    // outlives the run), and ends with its log line as guarda.sh does.
    const QString script = writeScript(
        QStringLiteral("echo $# >> '%1'\nfor i in $(seq 1200); do [ -e '%2' ] && break; sleep 0.05; done\n"
                       "echo '2026-03-01 12:00:00 Copia de respaldo de tarquel verificada (clientes 1, articulos 2, "
                       "clientesxarticulos 3 filas) y guardada en /copias/tarquel-2026-03-01_120000.sql.gz'")
            .arg(runs, go));
    // The menu's backup command runs this script in place of the installed one.
    db->setSetting(QStringLiteral("backup/script"), script);
    MessageRecorder boxes;
    inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // Zone 4 is the one that starts the backup. The point (30, 30) lies inside its 153 × 153 area.
    QTest::mouseClick(menu.hotZone(4), Qt::LeftButton, {}, QPoint(30, 30));
    // The click came back at once, with only the first message, while the script runs.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().at(0).text, BackupCommand::announcement);
    // Style 32 is used for the announcement and for a good outcome; backupOutcomeOnScreen expects
    // 16 for a failure.
    QCOMPARE(boxes.calls().at(0).style, 32);
    QCOMPARE(boxes.calls().at(0).title, QStringLiteral("Tarquel"));
    QVERIFY(menu.backup()->running());

    // A second press says a copy is running and starts nothing.
    QTest::mouseClick(menu.hotZone(4), Qt::LeftButton, {}, QPoint(30, 30));
    // The second press adds only the alreadyRunning box and starts no second script.
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(boxes.calls().at(1).text, BackupCommand::alreadyRunning);

    // Creating go ends the script's loop. The loop checks 1200 times, 0.05 s apart, so it lasts at
    // most a minute.
    QFile goFile(go);
    QVERIFY(goFile.open(QIODevice::WriteOnly));
    goFile.close();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.calls().size(), 3, 10000);
    // The outcome is "Copia de respaldo terminada", a blank line, then the script's last line with
    // its date and time removed.
    QCOMPARE(boxes.calls().at(2).text,
             QStringLiteral("Copia de respaldo terminada\n\nCopia de respaldo de tarquel verificada (clientes 1, articulos 2, "
                            "clientesxarticulos 3 filas) y guardada en /copias/tarquel-2026-03-01_120000.sql.gz"));
    QCOMPARE(boxes.calls().at(2).style, 32);
    QVERIFY(!menu.backup()->running());
    // Started once, with no arguments.
    QFile started(runs);
    QVERIFY(started.open(QIODevice::ReadOnly));
    // A single "0\n" line shows that exactly one run happened and that it got no arguments.
    QCOMPARE(started.readAll(), QByteArray("0\n"));
}

void tst_shell::backupOutcomeOnScreen_data()
{
    // how chooses the setup below, succeeded is the expected flag of finished, and words must
    // appear in the outcome box.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<QString>("words");
    QTest::newRow("a good copy") << "good" << true << "/tarquel-respaldos/tarquel-";
    // The user the tills were once told to give the program: no LOCK TABLES.
    QTest::newRow("a right missing") << "no lock" << false << "al usuario de la base de datos le falta un permiso";
    // A stand-in for the dump program on a full disk, where not even the log can be written.
    QTest::newRow("a full disk") << "full" << false << "el disco está lleno";
    QTest::newRow("no server") << "no server" << false << "no responde el servidor de base de datos";
}

void tst_shell::backupOutcomeOnScreen()
{
    QFETCH(QString, how);
    QFETCH(bool, succeeded);
    QFETCH(QString, words);
    // The real guarda.sh keeps its copies and log under HOME, so each row writes into its own
    // empty folder.
    const QString home = privateHome();
    QDir(home).mkpath(QStringLiteral("media"));
    // TARQUEL_MEDIA_ROOTS is pointed at an empty media folder inside the private home, and it is
    // unset after the run.
    qputenv("TARQUEL_MEDIA_ROOTS", QString(home + QStringLiteral("/media")).toUtf8());
    const QByteArray savedPath = qgetenv("PATH");
    // The process id makes the user name distinct for each test process.
    const QString user = QStringLiteral("tq_sin_lock_%1").arg(QCoreApplication::applicationPid());
    if (how == QLatin1String("no lock")) {
        // This user gets only SELECT, INSERT, UPDATE and DELETE on the test database, so it lacks
        // LOCK TABLES.
        db->exec(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY 'clave-de-caja'").arg(user));
        db->exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO '%2'@'localhost'").arg(db->name(), user));
        db->setSetting(QStringLiteral("database/user"), user);
        db->setSetting(QStringLiteral("database/password"), QStringLiteral("clave-de-caja"));
    } else if (how == QLatin1String("full")) {
        const QString bin = home + QStringLiteral("/bin");
        QDir(home).mkpath(QStringLiteral("bin"));
        // This fake mariadb-dump writes two error lines to stderr and exits 2. Putting bin first
        // on PATH makes the script find it before the real one.
        QFile dump(bin + QStringLiteral("/mariadb-dump"));
        QVERIFY(dump.open(QIODevice::WriteOnly));
        dump.write("#!/bin/sh\necho 'mariadb-dump: Got errno 28 on write' >&2\n"
                   "echo 'gzip: stdout: No space left on device' >&2\nexit 2\n");
        dump.close();
        QVERIFY(dump.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", bin.toUtf8() + ':' + savedPath);
        // The log cannot take the line either.
        QVERIFY(QDir(home).mkpath(QStringLiteral("tarquel-respaldos/tarquel-respaldos.log")));
    } else if (how == QLatin1String("no server")) {
        // No server listens on this socket path.
        db->setSetting(QStringLiteral("database/socket"), QString(home + QStringLiteral("/no-hay-servidor.sock")));
    }
    MessageRecorder boxes;
    BackupCommand command;
    QSignalSpy finished(&command, &BackupCommand::finished);
    // The run uses the script from the source tree, not the installed copy.
    const bool started = command.run(qEnvironmentVariable("TARQUEL_SOURCE_DIR") + QStringLiteral("/scripts/guarda.sh"));
    // ended is false if the script never started, or if finished did not come within 120 s.
    const bool ended = started && finished.wait(120000);
    // PATH, the media variable and the extra user are all put back before QVERIFY(ended). A
    // failing QVERIFY returns at once and would skip that restore.
    qputenv("PATH", savedPath);
    qunsetenv("TARQUEL_MEDIA_ROOTS");
    if (how == QLatin1String("no lock"))
        db->exec(QStringLiteral("DROP USER '%1'@'localhost'").arg(user));
    QVERIFY(ended);

    QCOMPARE(finished.first().at(0).toBool(), succeeded);
    // There are two boxes: the announcement and then the outcome.
    QCOMPARE(boxes.calls().size(), 2);
    const MsgBoxCall outcome = boxes.calls().at(1);
    // Success starts with done and a blank line. Failure starts with failed, a colon and a blank
    // line.
    QVERIFY2(outcome.text.startsWith(succeeded ? BackupOutcome::done + QStringLiteral("\n\n") : BackupOutcome::failed + QStringLiteral(":\n\n")),
             qPrintable(outcome.text));
    QVERIFY2(outcome.text.contains(words), qPrintable(outcome.text));
    QCOMPARE(outcome.style, succeeded ? 32 : 16);
    if (!succeeded)
        QVERIFY2(outcome.text.contains(QStringLiteral("ERROR: ")), qPrintable(outcome.text));
    // The log holds the same line, but where it could not be written.
    QFile log(home + QStringLiteral("/tarquel-respaldos/tarquel-respaldos.log"));
    // The "full" row skips the log, because its log path is a folder.
    if (how != QLatin1String("full")) {
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The private home is new, so the log holds only this run's line. withoutStamp removes its
        // date and time before it is compared with the end of the box text.
        const QString line = BackupOutcome::withoutStamp(QString::fromUtf8(log.readAll()).trimmed());
        QVERIFY2(outcome.text.endsWith(line), qPrintable(line));
    }
}

void tst_shell::salirWaitsForARunningBackup()
{
    // The script waits for go, then creates done with ": >". That lets the test tell whether the
    // program ended before or after the copy.
    const QString go = scripts.path() + QStringLiteral("/go");
    const QString done = scripts.path() + QStringLiteral("/done");
    const QString script = writeScript(
        QStringLiteral("for i in $(seq 1200); do [ -e '%1' ] && break; sleep 0.05; done\n: > '%2'\n"
                       "echo '2026-03-01 12:00:00 Copia de respaldo de tarquel verificada y guardada en /copias'")
            .arg(go, done));
    db->setSetting(QStringLiteral("backup/script"), script);
    MessageRecorder boxes;
    inicio menu;
    // Form_Load must succeed, since the connection it leaves open must be closed at the end.
    QVERIFY(menu.Form_Load());
    menu.show();
    QTest::mouseClick(menu.hotZone(4), Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(menu.backup()->running());

    bool doneWhenEnded = false;
    // This lambda is connected before the spy. It records whether done existed at the moment
    // terminar was emitted.
    connect(&menu, &inicio::terminar, this, [&] { doneWhenEnded = QFile::exists(done); });
    QSignalSpy ended(&menu, &inicio::terminar);
    // go is created 300 ms later. The timer can fire only if Command1_Click runs the event loop
    // while it waits; otherwise the script would run its full minute.
    QTimer::singleShot(300, this, [go] {
        QFile goFile(go);
        if (goFile.open(QIODevice::WriteOnly))
            goFile.close();
    });
    // The call does not return until the copy has ended and terminar has been emitted.
    menu.Command1_Click();

    // The program ended only after the copy.
    QCOMPARE(ended.count(), 1);
    QVERIFY(doneWhenEnded);
    // The boxes are the announcement, waitingToLeave, and the outcome.
    QCOMPARE(boxes.calls().size(), 3);
    QCOMPARE(boxes.calls().at(1).text, BackupCommand::waitingToLeave);
    QVERIFY(boxes.calls().at(2).text.startsWith(QStringLiteral("Copia de respaldo terminada\n\n")));
    QVERIFY(!Module1::conexion().db().isOpen());
}

void tst_shell::menuTellsOfTheLastBackupAtStart_data()
{
    // The dates are taken from the current day when the rows are built: today and eight days back.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString old = QDate::currentDate().addDays(-8).toString(QStringLiteral("yyyy-MM-dd"));
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("notice");
    // An empty log means no file is written, and no notice is expected.
    QTest::newRow("no copy ever") << QString() << QString();
    QTest::newRow("a good copy today") << today + " 10:00:00 Copia de respaldo de tarquel verificada y guardada en /x\n" << QString();
    // A good copy more than a week old gives a notice with its date in dd/MM/yyyy form.
    QTest::newRow("a good copy eight days ago")
        << old + " 10:00:00 Copia de respaldo de tarquel verificada y guardada en /x\n"
        << "La última copia de respaldo es del " + QDate::currentDate().addDays(-8).toString("dd/MM/yyyy")
               + ", de hace más de una semana. Haga una copia con Back-Up.";
    // The last line is today's ERROR, so the notice tells of the failure, with that line, rather
    // than of the old good copy's age.
    QTest::newRow("the last copy failed")
        << old + " 10:00:00 Copia de respaldo de tarquel verificada y guardada en /x\n" + today
               + " 11:00:00 ERROR: no se pudo copiar la base de datos tarquel: el disco está lleno\n\n"
        << "La última copia de respaldo, del " + QDate::currentDate().toString("dd/MM/yyyy")
               + ", falló:\n\nERROR: no se pudo copiar la base de datos tarquel: el disco está lleno\n\nHaga una copia con Back-Up.";
}

void tst_shell::menuTellsOfTheLastBackupAtStart()
{
    QFETCH(QString, log);
    QFETCH(QString, notice);
    const QString home = privateHome();
    if (!log.isEmpty()) {
        QDir(home).mkpath(QStringLiteral("tarquel-respaldos"));
        QFile file(home + QStringLiteral("/tarquel-respaldos/tarquel-respaldos.log"));
        // The QFile goes out of scope at the closing brace, so the log is closed and flushed
        // before Form_Load reads it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(log.toUtf8());
    }
    MessageRecorder boxes;
    inicio menu;
    // Form_Load reads the log and raises the notice, if there is one.
    QVERIFY(menu.Form_Load());
    if (notice.isEmpty()) {
        QVERIFY(boxes.calls().isEmpty());
    } else {
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls().at(0).text, notice);
        QCOMPARE(boxes.calls().at(0).title, QStringLiteral("Tarquel"));
    }
}

void tst_shell::backupReportsAScriptThatCannotRun_data()
{
    // exists chooses between a path with no file and a script without execute permission. number
    // and words must appear in the report.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("words");
    // The number 53 is the one this report must contain.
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
    BackupCommand command;
    // run() fails at once and leaves nothing running.
    QVERIFY(!command.run(script));
    QVERIFY(!command.running());
    // The announcement appears before the failure report, so even a script that cannot start
    // produces two boxes.
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(boxes.calls().at(0).text, BackupCommand::announcement);
    QCOMPARE(boxes.calls().at(1).title, QStringLiteral("Tarquel"));
    QVERIFY(boxes.calls().at(1).text.contains(QString::number(number)));
    QVERIFY(boxes.calls().at(1).text.contains(words));
    // The report names the script's path.
    QVERIFY(boxes.calls().at(1).text.contains(script));
}

void tst_shell::privateServerFromStartToEnd()
{
    // No host and no socket: the program runs its own server under XDG_DATA_HOME.
    QFile::remove(Settings::filePath());
    // With the settings file removed, the connection falls back to the program's own server.
    QVERIFY(Settings::connection().usesPrivateServer());
    MessageRecorder boxes;
    Startup* start = startWithSplash(boxes);
    // On failure, the first box's text, if there is one, becomes the message.
    QVERIFY2(start, boxes.calls().isEmpty() ? "" : qPrintable(boxes.calls().first().text));
    const QString socket = Settings::privateSocketPath();
    // The socket lies under this test's data home.
    QVERIFY(socket.startsWith(db->dataHome()));
    // The server starts behind the splash.
    QTRY_VERIFY_WITH_TIMEOUT(start->serverReady(), 60000);
    QVERIFY(LocalServer::answers(socket));

    QSignalSpy finished(start, &Startup::finished);
    QTest::keyClick(start->splash(), Qt::Key_A);
    QTRY_VERIFY(start->menu());
    // The program's own server serves the database named tarquel.
    QCOMPARE(Module1::conexion().db().databaseName(), QStringLiteral("tarquel"));
    QVERIFY(Module1::conexion().db().isOpen());

    start->menu()->Command1_Click();
    QCOMPARE(finished.count(), 1);
    // Salir also stops the server, so the socket no longer answers.
    QVERIFY(!LocalServer::answers(socket));
}

void tst_shell::theVersionOnTheBadgesIsTheProgramsOwn()
{
    // Written at run time over the pictures' badges, never drawn into them.
    const QString saved = QCoreApplication::applicationVersion();
    // The screens read the version when they are built. It is restored straight after
    // construction, before any check that could end the test.
    QCoreApplication::setApplicationVersion(QStringLiteral("7.3"));
    frmSplash splash;
    inicio menu;
    QCoreApplication::setApplicationVersion(saved);
    // Both the splash and the menu must carry the label, show "7.3", and fit it within the label's
    // width.
    for (QWidget* screen : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(&menu)}) {
        auto* badge = screen->findChild<QLabel*>(QStringLiteral("Version"));
        QVERIFY(badge);
        QCOMPARE(badge->text(), QStringLiteral("7.3"));
        // It fits its badge.
        QVERIFY(badge->fontMetrics().horizontalAdvance(badge->text()) <= badge->width());
    }
}

QTEST_MAIN(tst_shell)
#include "tst_shell.moc"
