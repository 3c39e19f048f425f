// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "catalogue/articulos.h"
#include "core/datetext.h"
#include "db/module1.h"
#include "printing/frame/printtarget.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/pdfcapture.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ScreenDriver;

// A case that runs across midnight cannot know which day the screen printed: it is skipped.
#define SKIP_IF_THE_DAY_CHANGED()                                                                  \
    do {                                                                                           \
        if (QDate::currentDate() != day_)                                                          \
            QSKIP("the day changed while the case ran");                                          \
    } while (false)

// The print buttons of the article and account screens, pressed as the operator does.
class tst_printbuttons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every case, so each case starts from its own day, capture and test database; a
    // failed QVERIFY here fails the case before the database is made.
    void init();
    void cleanup();

    void priceListPrintsOnlyTheFoundArticles();
    void priceListOfASearchThatFoundNothing();
    void statementsAfterTwoPaymentsToday();

private:
    // The cases rely on each call returning only what was printed since the previous call: the
    // second price-list comparison expects five lines, not eleven.
    QStringList printedLines() { return capture_->takeLines(); }
    // Uses the day the case started, not the current date, so it matches the screen's title
    // whenever SKIP_IF_THE_DAY_CHANGED lets the comparison run.
    QString today() const { return DateText::shortDate(day_); }

    // The day the case started on; the screens print the day it is when they print.
    QDate day_;

    // Both are owned here, made again in init and released in cleanup, so no case sees another's
    // database or captured lines.
    std::unique_ptr<PdfCapture> capture_;
    std::unique_ptr<TestDatabase> db_;
};

void tst_printbuttons::init()
{
    // Taken before anything is printed, so a print made after midnight is always seen as a changed
    // day.
    day_ = QDate::currentDate();
    capture_ = std::make_unique<PdfCapture>();
    QVERIFY(capture_->isValid());
    db_ = std::make_unique<TestDatabase>();
}

// Releases in the reverse order of init: the database first, then the capture.
void tst_printbuttons::cleanup()
{
    db_.reset();
    capture_.reset();
}

// The articles are added out of bar-code order, 7800001 first, so its coming out last shows that
// the listing is sorted by code and not by insertion.
void tst_printbuttons::priceListPrintsOnlyTheFoundArticles()
{
    db_->addArticulo(QStringLiteral("7800001"), QStringLiteral("Jugo"), QStringLiteral("1.50"));
    db_->addArticulo(QStringLiteral("7790002"), QStringLiteral("Alfajor triple"), QStringLiteral("20.00"));
    db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Alfajor"), QStringLiteral("12.50"));
    db_->addArticulo(QStringLiteral("7790003"), QStringLiteral("Chicle"), QStringLiteral("0.25"));

    // Records every message box the screen shows while this object lives; printing must show none
    // (checked at the end).
    MessageRecorder boxes;
    articulos screen;
    screen.show();
    // The button is pressed only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    // Everything listed: everything printed, in bar code order.
    press(&screen, "Command5");
    // Checked after the print and before the comparison, because the expected title is built from
    // the day the case started.
    SKIP_IF_THE_DAY_CHANGED();
    // Prices lose their trailing zeros: "12.50" prints as 12.5, "20.00" as 20, "1.50" as 1.5.
    QCOMPARE(printedLines(), (QStringList{QStringLiteral("Listado Total de Articulos al día ") + today(),
                                          QStringLiteral("Codigo. Detalle Precio"),
                                          QStringLiteral("7790001 Alfajor 12.5"),
                                          QStringLiteral("7790002 Alfajor triple 20"),
                                          QStringLiteral("7790003 Chicle 0.25"),
                                          QStringLiteral("7800001 Jugo 1.5")}));

    // After a search only the found articles, under the same title.
    QTest::keyClicks(screen.findChild<QLineEdit*>(QStringLiteral("buscar1")), QStringLiteral("7790"));
    // Lets the screen act on the typed text before its grid is counted.
    QApplication::processEvents();
    // The three codes beginning with 7790 match; 7800001 does not.
    QCOMPARE(screen.findChild<FlexGrid*>(QStringLiteral("Grid1"))->Rows(), 3);
    press(&screen, "Command5");
    SKIP_IF_THE_DAY_CHANGED();
    // The title still says "Total" though the search left out an article.
    QCOMPARE(printedLines(), (QStringList{QStringLiteral("Listado Total de Articulos al día ") + today(),
                                          QStringLiteral("Codigo. Detalle Precio"),
                                          QStringLiteral("7790001 Alfajor 12.5"),
                                          QStringLiteral("7790002 Alfajor triple 20"),
                                          QStringLiteral("7790003 Chicle 0.25")}));
    // A successful print leaves the operator no message and the screen open.
    QVERIFY(boxes.calls().isEmpty());
    QVERIFY(screen.isVisible());
}

// Printing an empty search result gives only the title and the headings: no rows and no total
// line.
void tst_printbuttons::priceListOfASearchThatFoundNothing()
{
    db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Alfajor"), QStringLiteral("12.50"));
    articulos screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTest::keyClicks(screen.findChild<QLineEdit*>(QStringLiteral("buscar1")), QStringLiteral("999"));
    press(&screen, "Command5");
    SKIP_IF_THE_DAY_CHANGED();
    QCOMPARE(printedLines(), (QStringList{QStringLiteral("Listado Total de Articulos al día ") + today(),
                                          QStringLiteral("Codigo. Detalle Precio")}));
}

void tst_printbuttons::statementsAfterTwoPaymentsToday()
{
    // The payment dates below are built from the start day, the same day the screen compares
    // against.
    const QDate day = day_;
    const QString todayText = today();
    const int perez = db_->addCliente(QStringLiteral("Perez, Juan"));
    const int otro = db_->addCliente(QStringLiteral("Otro"));
    const int alfajor = db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Alfajor"), QStringLiteral("15.00"));
    const int jugo = db_->addArticulo(QStringLiteral("7790002"), QStringLiteral("Jugo"), QStringLiteral("40.00"));
    const int chicle = db_->addArticulo(QStringLiteral("7790003"), QStringLiteral("Chicle"), QStringLiteral("2.50"));
    // Unpaid: 2 × 15 = 30, 1 × 40 = 40 and 4 × 2.50 = 10, which gives the 80 owed.
    db_->addLinea(perez, alfajor, QStringLiteral("2026-03-02"), QStringLiteral("2"));
    db_->addLinea(perez, jugo, QStringLiteral("2026-03-03"), QStringLiteral("1"));
    db_->addLinea(perez, chicle, QStringLiteral("2026-03-04"), QStringLiteral("4"));
    // Paid yesterday, and another customer's item paid today: in no statement of Perez.
    db_->addLinea(perez, jugo, QStringLiteral("2026-03-01"), QStringLiteral("1"), DateText::paymentDate(day.addDays(-1)));
    db_->addLinea(otro, alfajor, QStringLiteral("2026-03-01"), QStringLiteral("1"), DateText::paymentDate(day));

    MessageRecorder boxes;
    saldos screen(Customer{QString::number(perez), QStringLiteral("Perez, Juan")});
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto* ingresar = screen.findChild<QLineEdit*>(QStringLiteral("ingresar"));
    auto* debe = screen.findChild<QLineEdit*>(QStringLiteral("debe"));
    auto* totalpagado = screen.findChild<QLineEdit*>(QStringLiteral("totalpagado"));
    // 80 = 30 + 40 + 10, so neither the line paid yesterday nor the other customer's line is
    // counted as owed.
    QCOMPARE(debe->text(), QStringLiteral("80"));

    // Nothing paid today yet.
    press(&screen, "Command4");
    SKIP_IF_THE_DAY_CHANGED();
    QCOMPARE(printedLines(), (QStringList{QStringLiteral("Listado de Articulos de Perez, Juan pagados el día ") + todayText,
                                          QStringLiteral("Fecha Vta. Fecha Pgo. Detalle Cant. P.Unid. Total"),
                                          QStringLiteral("Total: $ 0")}));
    QCOMPARE(totalpagado->text(), QStringLiteral("0"));

    // Two payments today: the first settles the alfajores, the second the jugo.
    QTest::keyClicks(ingresar, QStringLiteral("30"));
    press(&screen, "Command2");
    QTest::keyClicks(ingresar, QStringLiteral("40"));
    press(&screen, "Command2");
    // 80 − 30 − 40 = 10, the chicle alone.
    QCOMPARE(debe->text(), QStringLiteral("10"));

    press(&screen, "Command4");
    SKIP_IF_THE_DAY_CHANGED();
    QStringList paid = printedLines();
    // Title, headings, two rows and the total.
    QCOMPARE(paid.size(), 5);
    QCOMPARE(paid.takeFirst(), QStringLiteral("Listado de Articulos de Perez, Juan pagados el día ") + todayText);
    QCOMPARE(paid.takeFirst(), QStringLiteral("Fecha Vta. Fecha Pgo. Detalle Cant. P.Unid. Total"));
    QCOMPARE(paid.takeLast(), QStringLiteral("Total: $ 70"));
    // Only the two rows are left here; they are sorted so the comparison does not depend on their
    // printed order.
    paid.sort();
    // Each row gives the sale date turned from 2026-03-02 into 02/03/2026, the payment date, the
    // detail, the quantity, the unit price and the line total.
    QCOMPARE(paid, (QStringList{QStringLiteral("02/03/2026 ") + todayText + QStringLiteral(" Alfajor 2 15 30"),
                                QStringLiteral("03/03/2026 ") + todayText + QStringLiteral(" Jugo 1 40 40")}));
    QCOMPARE(totalpagado->text(), QStringLiteral("70"));

    // What is still owed, from the grid and the amount owed.
    press(&screen, "Command3");
    SKIP_IF_THE_DAY_CHANGED();
    QCOMPARE(printedLines(), (QStringList{QStringLiteral("Listado Total de Articulos de Perez, Juan al día ") + todayText,
                                          QStringLiteral("Fecha Vta. Detalle Cant. P.Unid. Total"),
                                          QStringLiteral("04/03/2026 Chicle 4 2.5 10"),
                                          QStringLiteral("Total: $ 10")}));
    QVERIFY(boxes.calls().isEmpty());
    QVERIFY(screen.isVisible());
}

// Qt Test runs the private slots in their declared order, with init before and cleanup after each
// one.
QTEST_MAIN(tst_printbuttons)
#include "tst_printbuttons.moc"
