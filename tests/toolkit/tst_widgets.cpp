// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/beep.h"
#include "toolkit/errorreport.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "toolkit/hotzone.h"
#include "toolkit/msgbox.h"
#include "toolkit/pictures.h"
#include "toolkit/twips.h"
#include "tests/support/messagerecorder.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Message boxes, hot zones and the screen base.
class tst_widgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void messageBoxLooks_data();
    void messageBoxLooks();
    void testsAnswerWithoutAPerson();
    void errorReportShowsNumberAndText();
    void beepIsCounted();
    void hotZoneShowsTheHandFromTheFirstMove();
    void hotZoneClicks();
    void formTakesItsSizeFromTwips();
    void escapeDoesNotCloseAScreen();
    void groundBeyondThePictureTakesTheWindowColour();
    void windowsFontsHaveTheirStandIns_data();
    void windowsFontsHaveTheirStandIns();

private:
    // Presses a key (or the close box) on the next message box that opens.
    void onNextBox(const std::function<void(QMessageBox*)>& action);
};

// Schedules the action for the next turn of the event loop; while the active modal widget is not
// yet a message box the lambda schedules itself again, so it keeps looking each turn until the box
// appears. Call it before the call that opens the box, since that call runs its own loop and
// returns only once the box is closed.
void tst_widgets::onNextBox(const std::function<void(QMessageBox*)>& action)
{
    QTimer::singleShot(0, this, [this, action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            onNextBox(action);
            return;
        }
        action(box);
    });
}

void tst_widgets::messageBoxAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    // Each row gives a style, the key pressed and the value show() must return; per the row names,
    // style 4 is Yes/No answering 6 or 7, and adding 256 makes No the default, so Enter then gives
    // 7 just as Esc does.
    QTest::newRow("Yes/No, Enter takes the default Yes") << 4 << int(Qt::Key_Return) << 6;
    QTest::newRow("Yes/No, Esc is No") << 4 << int(Qt::Key_Escape) << 7;
    QTest::newRow("Yes/No, No the default: Enter is No") << 4 + 256 << int(Qt::Key_Return) << 7;
    QTest::newRow("Yes/No, No the default: Esc is No") << 4 + 256 << int(Qt::Key_Escape) << 7;
    QTest::newRow("OK only, Enter") << 0 << int(Qt::Key_Return) << 1;
    // An OK-only box has nothing else for Esc to choose, so it returns the same 1 as Enter.
    QTest::newRow("question, Esc still OK") << 32 << int(Qt::Key_Escape) << 1;
}

void tst_widgets::messageBoxAnswers()
{
    QFETCH(int, style);
    QFETCH(int, key);
    QFETCH(int, answer);
    onNextBox([key](QMessageBox* box) { QTest::keyClick(box, Qt::Key(key)); });
    QCOMPARE(MsgBox::show(QStringLiteral("¿Seguro?"), style, QStringLiteral("Ayuda")), answer);
}

void tst_widgets::messageBoxLooks_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    // An empty title is replaced by Tarquel; style 4 brings two buttons, and 32 brings the
    // question icon with a single button.
    QTest::newRow("no title") << 0 << "" << "Tarquel" << int(QMessageBox::NoIcon) << 1;
    QTest::newRow("delete question") << 4 << "Ayuda" << "Ayuda" << int(QMessageBox::NoIcon) << 2;
    QTest::newRow("backup message") << 32 << "Tarquel" << "Tarquel" << int(QMessageBox::Question) << 1;
}

void tst_widgets::messageBoxLooks()
{
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QString seenTitle;
    int seenIcon = -1;
    qsizetype seenButtons = -1;
    // Captures locals by reference, which holds because show() blocks until this click has closed
    // the box.
    onNextBox([&](QMessageBox* box) {
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        seenButtons = box->buttons().size();
        box->defaultButton()->click();
    });
    MsgBox::show(QStringLiteral("texto"), style, title);
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, qsizetype(buttons));
}

void tst_widgets::testsAnswerWithoutAPerson()
{
    // With the recorder present no box is shown: the queued No answers the first call only, and
    // later calls return their default, 6 for Yes/No and 1 for a plain message.
    MessageRecorder boxes;
    boxes.answerNext(MsgBox::No);
    QCOMPARE(MsgBox::show(QStringLiteral("Desea borrar al Cliente?"), MsgBox::YesNo, QStringLiteral("Ayuda")), 7);
    QCOMPARE(MsgBox::show(QStringLiteral("otra"), MsgBox::YesNo), 6);
    QCOMPARE(MsgBox::show(QStringLiteral("aviso")), 1);
    QCOMPARE(boxes.calls().size(), 3);
    QCOMPARE(boxes.calls().at(0).title, QStringLiteral("Ayuda"));
    // A call given no title is recorded with Tarquel.
    QCOMPARE(boxes.calls().at(1).title, QStringLiteral("Tarquel"));
}

void tst_widgets::errorReportShowsNumberAndText()
{
    MessageRecorder boxes;
    // guard runs the handler, catches the thrown DbError, reports it in one box and returns false
    // instead of rethrowing.
    const bool ran = ErrorReport::guard([] { throw DbError(1146, QStringLiteral("Table 'x' doesn't exist")); });
    QVERIFY(!ran);
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().title, QStringLiteral("Tarquel"));
    QVERIFY(boxes.calls().first().text.contains(QStringLiteral("1146")));
    // The server's English stays off the screen; the table's Spanish explanation stands in.
    QVERIFY(!boxes.calls().first().text.contains(QStringLiteral("Table 'x' doesn't exist")));
    QVERIFY(boxes.calls().first().text.contains(QStringLiteral("Falta una tabla en la base de datos: x.")));
    // A handler that throws nothing makes guard return true and adds no further box.
    QVERIFY(ErrorReport::guard([] {}));
    QCOMPARE(boxes.calls().size(), 1);
}

void tst_widgets::beepIsCounted()
{
    // The count is shared by the whole process, so the test compares against the value before
    // rather than zero.
    const int before = Beep::count();
    Beep::sound();
    QCOMPARE(Beep::count(), before + 1);
}

void tst_widgets::hotZoneShowsTheHandFromTheFirstMove()
{
    QWidget window;
    window.resize(200, 200);
    auto* zone = new HotZone(&window);
    zone->setGeometry(50, 50, 60, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Before any movement the zone reports pointer 0 and shows the plain arrow.
    QCOMPARE(zone->mousePointer(), 0);
    QCOMPARE(zone->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseMove(zone, QPoint(10, 10));
    // QTRY_COMPARE retries, as the custom pointer is set only once the move event has been
    // delivered; the first move must already be enough.
    QTRY_COMPARE(zone->mousePointer(), HotZone::customPointer);
    QCOMPARE(zone->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(zone->cursor().hotSpot(), QPoint(12, 1));
    QCOMPARE(zone->cursor().pixmap().size(), QSize(32, 32));
}

void tst_widgets::hotZoneClicks()
{
    HotZone zone;
    zone.resize(40, 40);
    zone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zone));
    QSignalSpy clicks(&zone, &HotZone::clicked);
    // Only the left button counts: the right click at the same spot emits no clicked signal, so
    // one emission is recorded.
    QTest::mouseClick(&zone, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&zone, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(clicks.count(), 1);
}

void tst_widgets::formTakesItsSizeFromTwips()
{
    // Sizes and position are in twips: at 15 twips a pixel, as these numbers imply, 9405 x 7350
    // gives 627 x 490 and the origin (1365, 1065) gives (91, 71).
    Form form(FormLayout{9405, 7350, QPoint(1365, 1065), QStringLiteral(":/pictures/clientes.jpg"), false});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), QSize(627, 490));
    QCOMPARE(form.pos(), QPoint(91, 71));
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void tst_widgets::escapeDoesNotCloseAScreen()
{
    Form form(FormLayout{6420, 4470, std::nullopt, {}, false});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Escape leaves the form open; only unload() hides it, and the form then reports the Accepted
    // result.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    form.unload();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

// The picture paints the window's ground; a window larger than its picture (a screen shown
// maximised) has the rest filled with its own colour, not left as whatever was there before.
void tst_widgets::groundBeyondThePictureTakesTheWindowColour()
{
    const QString path = QStringLiteral(":/pictures/traecliente.jpg");
    // 12000 x 9000 twips make the window larger than the picture, so part of the ground lies
    // beyond it.
    Form form(FormLayout{12000, 9000, QPoint(0, 0), path, false});
    const QColor ground(0, 128, 64);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, ground);
    form.setPalette(palette);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QImage shown = form.grab().toImage();
    const QImage picture = Pictures::scaled(path, 1.0, 1.0).toImage();
    // Guards the premise: without room beyond the picture the checks below would prove nothing.
    QVERIFY(picture.width() < shown.width() && picture.height() < shown.height());
    // Two points inside the picture must show its pixels unchanged: one near the top left, one
    // near its bottom right.
    for (const QPoint& inside : {QPoint(5, 5), QPoint(picture.width() - 3, picture.height() - 3)})
        QCOMPARE(shown.pixelColor(inside), picture.pixelColor(inside));
    // Just past the picture's right edge, just below its bottom edge, and the window's last pixel
    // must all be the window colour.
    for (const QPoint& beyond : {QPoint(picture.width() + 2, 5), QPoint(5, picture.height() + 2),
                                 QPoint(shown.width() - 1, shown.height() - 1)})
        QCOMPARE(shown.pixelColor(beyond), ground);
}

void tst_widgets::windowsFontsHaveTheirStandIns_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("families");
    // QFontInfo reports the family actually used; Verdana may be stood in for by DejaVu Sans,
    // while the other two must resolve to their own names.
    QTest::newRow("Verdana") << Fonts::verdana(9.75) << QStringList{"Verdana", "DejaVu Sans"};
    QTest::newRow("Tahoma") << Fonts::tahoma(9.75) << QStringList{"Tahoma"};
    QTest::newRow("MS Sans Serif") << Fonts::msSansSerif(8.25) << QStringList{"MS Sans Serif"};
}

void tst_widgets::windowsFontsHaveTheirStandIns()
{
    QFETCH(QFont, font);
    QFETCH(QStringList, families);
    const QFontInfo used(font);
    // On failure the message names the family that was used.
    QVERIFY2(families.contains(used.family()), qPrintable(used.family()));
}

QTEST_MAIN(tst_widgets)
#include "tst_widgets.moc"
