// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/ventas.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/beep.h"

#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QPushButton>
#include <QScrollBar>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

// Drives the sale screen ventas through its code box and buttons and checks the lines, the total
// and the feedback. init builds a fresh TestDatabase with five articles and a customer, opens
// ventas for that customer, aborts the run if it does not show them, and keeps pointers to the
// widgets every test uses; cleanup destroys the screen before the database. As read here, the
// grid's columns hold the article id (width 0), the code, the name with two leading spaces, the
// quantity, the price and the amount; Text2 holds the total and cant the quantity waiting for the
// next scan. Beep::count before and after an action gives the beeps it made, and a MessageRecorder
// must have caught no box.
class tst_ventas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensWithAnEmptySale();
    void codesAreLookedUpAsTyped_data();
    void codesAreLookedUpAsTyped();
    void unknownCodeMessageLastsUntilTheNextEnter();
    void newLineIsCurrentAndInView();
    void quantityForTheNextArticle_data();
    void quantityForTheNextArticle();
    void refusedQuantity_data();
    void refusedQuantity();
    void runningTotal();
    void totalIsTheExactSumOfTheLines();
    void removingLinesFromTheEnd();
    void removingTheClickedLine();
    void removingOnOneLineAndOnAnEmptyList();
    void emptyingTheList();
    void scannerBurstKeepsEveryKeyInOrder();
    void storedTabStaysInItsCell();
    void keysTypedOnTheGridGoToTheSale_data();
    void keysTypedOnTheGridGoToTheSale();
    void sharedCodeChargesTheArticleChosen_data();
    void sharedCodeChargesTheArticleChosen();

private:
    // Column 1 of every line: the codes as scanned.
    QStringList codes() const { return columnTexts(grid_, 1); }

    std::unique_ptr<TestDatabase> db_;
    // Destroyed before db_ in cleanup, while the database it was built on still exists.
    std::unique_ptr<ventas> screen_;
    // These pointers are children of screen_, found in init; they are valid only while screen_
    // lives.
    FlexGrid* grid_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* cant_ = nullptr;
    QLabel* error_ = nullptr;
    // Ids returned by addArticulo, expected in column 0 of the lines they make.
    int alfajor_ = 0;
    int gaseosa_ = 0;
};

void tst_ventas::init()
{
    db_ = std::make_unique<TestDatabase>();
    alfajor_ = db_->addArticulo(u"111"_s, u"Alfajor"_s, u"2.50"_s);
    gaseosa_ = db_->addArticulo(u"222"_s, u"Gaseosa"_s, u"1.00"_s);
    db_->addArticulo(u"333"_s, u"Chicle menta"_s, u"0.30"_s);
    db_->addArticulo(u"334"_s, u"Chicle fresa"_s, u"0.40"_s);
    // A code with a quote and a backslash, which must be matched exactly as typed.
    db_->addArticulo(u"O'7\\x"_s, u"Raro"_s, u"4.00"_s);
    const int customer = db_->addCliente(u"Garcia, Ana"_s);

    // qFatal stops the whole run: no test means anything if the screen does not show the customer
    // it was given.
    screen_ = std::make_unique<ventas>(Customer{QString::number(customer), u"Garcia, Ana"_s});
    // The customer handed over shows on the screen as the operator sees it.
    if (control<QLineEdit>(screen_.get(), u"id"_s)->text() != QString::number(customer)
        || control<QLabel>(screen_.get(), u"Label1"_s)->text() != u"Garcia, Ana"_s)
        qFatal("the sale screen does not show the customer it was given");
    QVERIFY(showActive(*screen_));
    grid_ = control<FlexGrid>(screen_.get(), u"Grid1"_s);
    text1_ = control<QLineEdit>(screen_.get(), u"Text1"_s);
    text2_ = control<QLineEdit>(screen_.get(), u"Text2"_s);
    cant_ = control<QLineEdit>(screen_.get(), u"cant"_s);
    error_ = control<QLabel>(screen_.get(), u"error"_s);
}

void tst_ventas::cleanup()
{
    screen_.reset();
    db_.reset();
}

void tst_ventas::opensWithAnEmptySale()
{
    QCOMPARE(grid_->Rows(), 0);
    QCOMPARE(text2_->text(), u"0"_s);
    QCOMPARE(cant_->text(), u"1"_s);
    // The pending quantity and the customer id sit in hidden boxes.
    QVERIFY(!cant_->isVisible());
    QVERIFY(!control<QLineEdit>(screen_.get(), u"id"_s)->isVisible());
    QVERIFY(!error_->isVisible());
    // The unknown-code message is preset but hidden until a code is not found.
    QCOMPARE(error_->text(), u"Código Desconocido !!"_s);
    QCOMPARE(QApplication::focusWidget(), text1_);
    // Column 0, the article id, is kept but not shown.
    QCOMPARE(grid_->ColWidth(0), 0);
    QCOMPARE(control<QPushButton>(screen_.get(), u"Command1"_s)->text(), u"Cancelar Venta "_s);
    QCOMPARE(tabOrder(7), QStringList({u"Text1"_s, u"Text2"_s, u"Grid1"_s, u"Command4"_s, u"Command3"_s,
                                       u"Command2"_s, u"Command1"_s}));
}

void tst_ventas::codesAreLookedUpAsTyped_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("unknown");

    // Price 2.50 shows as 2.5, and the name with two leading spaces.
    QTest::newRow("known code") << u"111"_s << QStringList({u"  Alfajor"_s}) << QStringList({u"2.5"_s}) << u"2.5"_s
                                << false;
    QTest::newRow("quote and backslash") << u"O'7\\x"_s << QStringList({u"  Raro"_s}) << QStringList({u"4"_s})
                                         << u"4"_s << false;
    // Only whole codes match: '11' is not 111.
    QTest::newRow("part of a code") << u"11"_s << QStringList() << QStringList() << u"0"_s << true;
    QTest::newRow("unknown code") << u"999"_s << QStringList() << QStringList() << u"0"_s << true;
    QTest::newRow("quote alone") << u"'"_s << QStringList() << QStringList() << u"0"_s << true;
    // An empty Enter adds nothing and, unlike an unknown code, neither beeps nor shows the
    // message.
    QTest::newRow("empty code") << QString() << QStringList() << QStringList() << u"0"_s << false;
}

void tst_ventas::codesAreLookedUpAsTyped()
{
    QFETCH(QString, code);
    QFETCH(QStringList, names);
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    QFETCH(bool, unknown);
    MessageRecorder boxes;
    const int beeps = Beep::count();

    scan(text1_, code);

    QCOMPARE(columnTexts(grid_, 2), names);
    QCOMPARE(columnTexts(grid_, 5), amounts);
    // Each line keeps the code as typed, quantity 1 and an amount equal to its price.
    for (int row = 0; row < grid_->Rows(); ++row) {
        QCOMPARE(grid_->TextMatrix(row, 1), code);
        QCOMPARE(grid_->TextMatrix(row, 3), u"1"_s);
        QCOMPARE(grid_->TextMatrix(row, 4), grid_->TextMatrix(row, 5));
    }
    QCOMPARE(text2_->text(), total);
    QCOMPARE(error_->isVisible(), unknown);
    // One beep for an unknown code, none otherwise.
    QCOMPARE(Beep::count() - beeps, unknown ? 1 : 0);
    QVERIFY(text1_->text().isEmpty());
    // The quantity is back to 1 after every scan.
    QCOMPARE(cant_->text(), u"1"_s);
    QCOMPARE(QApplication::focusWidget(), text1_);
    QVERIFY(boxes.calls().isEmpty());
}

void tst_ventas::unknownCodeMessageLastsUntilTheNextEnter()
{
    // The 3 set here is dropped by the unknown code, not kept for the next one.
    giveQuantity(text1_, u"3"_s);
    scan(text1_, u"999"_s);
    QVERIFY(error_->isVisible());
    QCOMPARE(cant_->text(), u"1"_s);

    // The message stays while the next code is typed and goes at its Enter.
    QTest::keyClicks(text1_, u"11"_s);
    QVERIFY(error_->isVisible());
    QTest::keyClicks(text1_, u"1"_s);
    QTest::keyClick(text1_, Qt::Key_Return);
    QVERIFY(!error_->isVisible());
    // The next line is charged 1, so the earlier 3 did not carry over.
    QCOMPARE(rowTexts(grid_, 0),
             QStringList({QString::number(alfajor_), u"111"_s, u"  Alfajor"_s, u"1"_s, u"2.5"_s, u"2.5"_s}));
}

void tst_ventas::newLineIsCurrentAndInView()
{
    // Thirty alternating lines, enough to scroll the grid.
    for (int i = 0; i < 30; ++i)
        scan(text1_, i % 2 ? u"222"_s : u"111"_s);
    QCOMPARE(grid_->Rows(), 30);
    // The newest line is current, alone in the selection, and the grid has scrolled to it.
    QCOMPARE(grid_->Row(), 29);
    QCOMPARE(grid_->RowSel(), 29);
    QVERIFY(grid_->TopRow() > 0);
    settle();
    const QRect last = grid_->visualRect(grid_->model()->index(29, 1));
    // The whole last cell lies inside the viewport, not just part of it.
    QVERIFY(grid_->viewport()->rect().contains(last));
    QCOMPARE(grid_->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid_->selectionModel()->selectedRows().first().row(), 29);
}

void tst_ventas::quantityForTheNextArticle_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("quantity");  // as the line shows and stores it
    QTest::addColumn<QString>("amount");
    // Amounts are the quantity times 2.50: 3 gives 7.5.
    QTest::newRow("whole") << u"3"_s << u"3"_s << u"7.5"_s;
    QTest::newRow("half") << u"0.5"_s << u"0.5"_s << u"1.25"_s;
    // 1.125 × 2.50 = 2.8125: the amount keeps four decimals rather than rounding to cents.
    QTest::newRow("three decimals") << u"1.125"_s << u"1.125"_s << u"2.8125"_s;
    // A decimal comma is stored and shown as a point.
    QTest::newRow("decimal comma") << u"0,5"_s << u"0.5"_s << u"1.25"_s;
    QTest::newRow("decimal comma, three decimals") << u"1,125"_s << u"1.125"_s << u"2.8125"_s;
}

void tst_ventas::quantityForTheNextArticle()
{
    QFETCH(QString, typed);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    auto* shown = control<QLabel>(screen_.get(), u"cantidad"_s);
    QVERIFY(!shown->isVisible());

    giveQuantity(text1_, typed);
    QCOMPARE(cant_->text(), quantity);
    QVERIFY(text1_->text().isEmpty());
    // Beside the box until the next scan takes it.
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), u"Cantidad: "_s + quantity);
    // The label sits to the right of the box and level with it.
    QVERIFY(shown->geometry().left() >= text1_->geometry().right());
    QVERIFY(shown->geometry().intersects(text1_->geometry().adjusted(0, 0, shown->width(), 0)));

    scan(text1_, u"111"_s);
    QCOMPARE(rowTexts(grid_, 0),
             QStringList({QString::number(alfajor_), u"111"_s, u"  Alfajor"_s, quantity, u"2.5"_s, amount}));
    QCOMPARE(text2_->text(), amount);
    QCOMPARE(cant_->text(), u"1"_s);
    QVERIFY(!shown->isVisible());

    // The next article is back to quantity 1.
    scan(text1_, u"222"_s);
    QCOMPARE(grid_->TextMatrix(1, 3), u"1"_s);
}

void tst_ventas::refusedQuantity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("why");  // shown beside the box
    // Enter with nothing typed.
    QTest::newRow("nothing") << QString() << u"Falta la cantidad."_s;
    QTest::newRow("letters") << u"abc"_s << u"No se entiende \"abc\": \"a\" no es una cifra."_s;
    QTest::newRow("number and letter") << u"3x"_s << u"No se entiende \"3x\": \"x\" no es una cifra."_s;
    // '1e3' is refused even though standard number parsing would read it as 1000.
    QTest::newRow("exponent") << u"1e3"_s << u"No se entiende \"1e3\": \"e\" no es una cifra."_s;
    QTest::newRow("zero") << u"0"_s << u"La cantidad debe ser mayor que 0."_s;
    QTest::newRow("negative") << u"-2"_s << u"No se entiende \"-2\": no lleva signo."_s;
    QTest::newRow("two commas") << u"1,2,5"_s << u"No se entiende \"1,2,5\": lleva más de una coma o punto."_s;
    // A thousands point with a decimal comma counts as two separators.
    QTest::newRow("thousands and decimals") << u"1.234,5"_s
                                            << u"No se entiende \"1.234,5\": lleva más de una coma o punto."_s;
    // Four decimals are one more than a line keeps.
    QTest::newRow("more decimals than a line stores") << u"0.0001"_s
                                                      << u"La cantidad lleva a lo sumo tres decimales."_s;
}

void tst_ventas::refusedQuantity()
{
    QFETCH(QString, typed);
    QFETCH(QString, why);
    MessageRecorder boxes;
    // A valid 2 first, so the refusal can be seen to cancel it.
    giveQuantity(text1_, u"2"_s);
    const int beeps = Beep::count();

    // A refused quantity cancels the one set before it, and says why beside the box.
    giveQuantity(text1_, typed);
    // Exactly one beep for the refusal.
    QCOMPARE(Beep::count() - beeps, 1);
    QCOMPARE(cant_->text(), u"1"_s);
    QVERIFY(text1_->text().isEmpty());
    auto* shown = control<QLabel>(screen_.get(), u"cantidad"_s);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->text(), why);

    // The next article is charged at quantity 1: 1 × 1.00.
    scan(text1_, u"222"_s);
    QCOMPARE(grid_->TextMatrix(0, 3), u"1"_s);
    QCOMPARE(grid_->TextMatrix(0, 5), u"1"_s);
    QVERIFY(!shown->isVisible());
    QVERIFY(boxes.calls().isEmpty());
}

void tst_ventas::runningTotal()
{
    scan(text1_, u"111"_s);
    scan(text1_, u"222"_s);
    // 2.50 + 1.00.
    QCOMPARE(text2_->text(), u"3.5"_s);
    // Command3 drops the last line and takes its amount off the total.
    QTest::mouseClick(control<QPushButton>(screen_.get(), u"Command3"_s), Qt::LeftButton);
    QCOMPARE(codes(), QStringList({u"111"_s}));
    QCOMPARE(text2_->text(), u"2.5"_s);
}

void tst_ventas::totalIsTheExactSumOfTheLines()
{
    // Typed into, the total takes nothing: it is no sum of its own for the lines to add to.
    retype(text2_, u"10"_s);
    QCOMPARE(text2_->text(), u"0"_s);
    // Read-only, which is why the retype above left 0.
    QVERIFY(text2_->isReadOnly());
    text1_->setFocus();
    scan(text1_, u"111"_s);
    QCOMPARE(text2_->text(), u"2.5"_s);

    // Beyond the fifteen digits a binary sum keeps, to the cent.
    db_->addArticulo(u"444"_s, u"Equipo"_s, u"999999999999.99"_s);
    // 3 × 999999999999.99 = 2999999999999.97, sixteen significant digits.
    giveQuantity(text1_, u"3"_s);
    scan(text1_, u"444"_s);
    scan(text1_, u"333"_s);
    scan(text1_, u"334"_s);
    QCOMPARE(grid_->TextMatrix(1, 5), u"2999999999999.97"_s);
    // 2.50 + 2999999999999.97 + 0.30 + 0.40, exact to the cent.
    QCOMPARE(text2_->text(), u"3000000000003.17"_s);
    QTest::mouseClick(control<QPushButton>(screen_.get(), u"Command3"_s), Qt::LeftButton);
    // Removing the last line takes off the 0.40 of 334.
    QCOMPARE(text2_->text(), u"3000000000002.77"_s);
}

void tst_ventas::removingLinesFromTheEnd()
{
    auto* command3 = control<QPushButton>(screen_.get(), u"Command3"_s);
    scan(text1_, u"111"_s);
    scan(text1_, u"222"_s);
    giveQuantity(text1_, u"2"_s);
    scan(text1_, u"111"_s);
    scan(text1_, u"222"_s);
    // 2.50 + 1.00 + 2 × 2.50 + 1.00: the quantity 2 covers only the next scan.
    QCOMPARE(text2_->text(), u"9.5"_s);

    QTest::mouseClick(command3, Qt::LeftButton);
    QCOMPARE(codes(), QStringList({u"111"_s, u"222"_s, u"111"_s}));
    // Minus the last 1.00.
    QCOMPARE(text2_->text(), u"8.5"_s);
    QTest::mouseClick(command3, Qt::LeftButton);
    QCOMPARE(codes(), QStringList({u"111"_s, u"222"_s}));
    // Minus the 5.00 of the doubled line.
    QCOMPARE(text2_->text(), u"3.5"_s);
    // The focus returns to the code box after each removal.
    QCOMPARE(QApplication::focusWidget(), text1_);
}

void tst_ventas::removingTheClickedLine()
{
    scan(text1_, u"111"_s);
    scan(text1_, u"222"_s);
    scan(text1_, u"333"_s);
    scan(text1_, u"334"_s);
    // Row 1 is the 222 line; the click makes it current.
    clickRow(grid_, 1);
    QCOMPARE(grid_->Row(), 1);

    QTest::mouseClick(control<QPushButton>(screen_.get(), u"Command3"_s), Qt::LeftButton);
    // The clicked line goes, not the last: 2.50 + 0.30 + 0.40 = 3.2.
    QCOMPARE(columnTexts(grid_, 2), QStringList({u"  Alfajor"_s, u"  Chicle menta"_s, u"  Chicle fresa"_s}));
    QCOMPARE(text2_->text(), u"3.2"_s);
    QCOMPARE(QApplication::focusWidget(), text1_);
}

void tst_ventas::removingOnOneLineAndOnAnEmptyList()
{
    auto* command3 = control<QPushButton>(screen_.get(), u"Command3"_s);
    scan(text1_, u"111"_s);
    // A partly typed code sits in the box when the button is pressed.
    QTest::keyClicks(text1_, u"22"_s);
    QTest::mouseClick(command3, Qt::LeftButton);
    // The only line goes, and the typed text with it.
    QCOMPARE(grid_->Rows(), 0);
    QVERIFY(text1_->text().isEmpty());
    QCOMPARE(text2_->text(), u"0"_s);

    // Text2 is read-only, so this leaves 0.
    retype(text2_, u"5"_s);
    text1_->setFocus();
    QTest::keyClicks(text1_, u"22"_s);
    // On an empty list the button removes nothing and keeps the typed 22.
    QTest::mouseClick(command3, Qt::LeftButton);
    QCOMPARE(grid_->Rows(), 0);
    QCOMPARE(text1_->text(), u"22"_s);
    QCOMPARE(text2_->text(), u"0"_s);
    QCOMPARE(QApplication::focusWidget(), text1_);
}

void tst_ventas::emptyingTheList()
{
    scan(text1_, u"111"_s);
    scan(text1_, u"333"_s);
    scan(text1_, u"334"_s);
    // A pending quantity and a partial code, both cleared by Command4.
    giveQuantity(text1_, u"3"_s);
    QTest::keyClicks(text1_, u"22"_s);

    QTest::mouseClick(control<QPushButton>(screen_.get(), u"Command4"_s), Qt::LeftButton);
    QCOMPARE(grid_->Rows(), 0);
    QVERIFY(text1_->text().isEmpty());
    QCOMPARE(cant_->text(), u"1"_s);
    QCOMPARE(text2_->text(), u"0"_s);
    QCOMPARE(QApplication::focusWidget(), text1_);

    // After emptying, the next scan starts a fresh sale at quantity 1.
    scan(text1_, u"222"_s);
    QCOMPARE(rowTexts(grid_, 0),
             QStringList({QString::number(gaseosa_), u"222"_s, u"  Gaseosa"_s, u"1"_s, u"1"_s, u"1"_s}));
    QCOMPARE(text2_->text(), u"1"_s);
}

void tst_ventas::scannerBurstKeepsEveryKeyInOrder()
{
    // Every key is queued before the first Enter is handled, as when a scanner outpaces the lookups.
    queueKeys(text1_, u"111\r3 222\r333\r334\r12"_s);
    // '\r' is Enter; '3 ' before 222 sets its quantity, and the trailing 12 has no Enter.
    settle();

    QCOMPARE(codes(), QStringList({u"111"_s, u"222"_s, u"333"_s, u"334"_s}));
    QCOMPARE(columnTexts(grid_, 3), QStringList({u"1"_s, u"3"_s, u"1"_s, u"1"_s}));
    // 2.50 + 3 × 1.00 + 0.30 + 0.40 = 6.2.
    QCOMPARE(text2_->text(), u"6.2"_s);
    // The last digits have no Enter and wait in the box.
    QCOMPARE(text1_->text(), u"12"_s);
    QVERIFY(!error_->isVisible());
}

// An article whose name was stored with a tab and a line break makes one line of six cells:
// the quantity, the price and the amount stay in their columns.
void tst_ventas::storedTabStaysInItsCell()
{
    const int jugo = db_->addArticulo(u"444"_s, u"Jugo\tde\nlimón"_s, u"3.00"_s);
    giveQuantity(text1_, u"2"_s);
    scan(text1_, u"444"_s);
    // Quantity 2 × price 3 gives 6, each in its own column after the name.
    QCOMPARE(rowTexts(grid_, 0), QStringList({QString::number(jugo), u"444"_s, u"  Jugo\tde\nlimón"_s, u"2"_s, u"3"_s,
                                              u"6"_s}));
    QCOMPARE(text2_->text(), u"6"_s);
}

void tst_ventas::keysTypedOnTheGridGoToTheSale_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("codes");    // every line's code after the keys
    QTest::addColumn<int>("row");              // the current row after the keys
    QTest::addColumn<QString>("typed");        // what the code box holds after the keys
    QTest::addColumn<QStringList>("quantities");
    // The four lines every row starts from, row 0 being 111.
    const QStringList before{u"111"_s, u"222"_s, u"333"_s, u"334"_s};
    // A scan typed on the grid adds a line, which becomes current at row 4.
    QTest::newRow("a scan") << u"222\r"_s << before + QStringList{u"222"_s} << 4 << QString()
                            << QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s};
    // '3' would match 333 by its first character, yet it stays in the code box and row 0 stays
    // current.
    QTest::newRow("the start of another line's code") << u"3"_s << before << 0 << u"3"_s
                                                      << QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s};
    // The space ends the quantity, so 111 is charged 2.
    QTest::newRow("a quantity and a scan") << u"2 111\r"_s << before + QStringList{u"111"_s} << 4 << QString()
                                           << QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"2"_s};
    QTest::newRow("letters") << u"Gas"_s << before << 0 << u"Gas"_s << QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s};
}

// After a click on a line the grid has the focus; what is then typed or scanned never moves its
// current row, and reaches the sale as if typed into the code box.
void tst_ventas::keysTypedOnTheGridGoToTheSale()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, codes);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QStringList, quantities);
    scan(text1_, u"111"_s);
    scan(text1_, u"222"_s);
    scan(text1_, u"333"_s);
    scan(text1_, u"334"_s);
    // Row 0 is current and the focus is on the grid.
    clickRow(grid_, 0);
    QCOMPARE(QApplication::focusWidget(), grid_);

    // Queued on the grid itself, not on Text1.
    queueKeys(grid_, keys);
    settle();
    QCOMPARE(this->codes(), codes);
    QCOMPARE(columnTexts(grid_, 3), quantities);
    QCOMPARE(grid_->Row(), row);
    QCOMPARE(text1_->text(), typed);

    // "Borrar Último Artículo" takes the line the operator sees as current.
    const QString removed = grid_->TextMatrix(row, 1);
    QTest::mouseClick(control<QPushButton>(screen_.get(), u"Command3"_s), Qt::LeftButton);
    // The expected list loses the same row: row 4 after a scan, otherwise row 0.
    codes.removeAt(row);
    QCOMPARE(this->codes(), codes);
    // The removed row held a code, so the current row was a real line.
    QVERIFY(!removed.isEmpty());
}

void tst_ventas::sharedCodeChargesTheArticleChosen_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("total");

    // 333 becomes the code of Chicle fresa (0.40) too, as an older install left it.
    QTest::newRow("Enter takes the first") << QList<int>{Qt::Key_Return} << QStringList{u"  Chicle menta"_s}
                                           << u"0.9"_s;
    // 3 × 0.40 = 1.2 once Down moves to the second entry.
    QTest::newRow("down, then Enter") << QList<int>{Qt::Key_Down, Qt::Key_Return}
                                      << QStringList{u"  Chicle fresa"_s} << u"1.2"_s;
    // Esc after moving still charges nothing.
    QTest::newRow("Esc takes none") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << QStringList() << u"0"_s;
}

// One scan, one line: the operator picks which of the articles sharing the code it is.
void tst_ventas::sharedCodeChargesTheArticleChosen()
{
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, names);
    QFETCH(QString, total);
    // Two articles now share 333: the one at 0.30 and the one at 0.40.
    db_->exec(u"UPDATE articulos SET codigo='333' WHERE codigo='334'"_s);
    MessageRecorder boxes;
    const int beeps = Beep::count();
    QStringList offered;
    QString question;
    int firstCurrent = -1;
    // Declared before it is assigned so the lambda can capture itself by reference and reschedule.
    std::function<void()> answer;
    answer = [&] {
        QWidget* choice = QApplication::activeModalWidget();
        // The dialog may not be up yet; retry in 10 ms until the active modal widget is the one
        // named ArticleChoice.
        if (!choice || choice->objectName() != u"ArticleChoice"_s) {
            QTimer::singleShot(10, screen_.get(), answer);
            return;
        }
        auto* list = control<QListView>(choice, u"Lista"_s);
        // Every entry shown, as name, spaces, '$' and price.
        for (int row = 0; row < list->model()->rowCount(); ++row)
            offered << list->model()->index(row, 0).data().toString();
        question = control<QLabel>(choice, u"Pregunta"_s)->text();
        // The first entry is expected to start current, so Enter alone takes it.
        firstCurrent = list->currentIndex().row();
        // Keys go to the list; Enter or Esc closes the dialog and lets the scan return.
        for (int key : keys)
            QTest::keyClick(list, Qt::Key(key));
    };
    // Scheduled before the scan, because the scan does not return while the modal dialog waits for
    // an answer.
    QTimer::singleShot(0, screen_.get(), answer);

    giveQuantity(text1_, u"3"_s);
    scan(text1_, u"333"_s);

    QCOMPARE(firstCurrent, 0);
    QCOMPARE(offered, QStringList({u"Chicle menta   $ 0.3"_s, u"Chicle fresa   $ 0.4"_s}));
    QCOMPARE(question, u"Hay varios artículos con el código 333. Elija el que lleva el cliente (Enter), o Esc para "
                       u"ninguno:"_s);
    QCOMPARE(columnTexts(grid_, 2), names);
    // Each charged line takes the quantity 3 given before the scan.
    QCOMPARE(columnTexts(grid_, 3), QStringList(names.size(), u"3"_s));
    QCOMPARE(text2_->text(), total);
    // A known code: no message, no beep; the next article is one again.
    QVERIFY(!error_->isVisible());
    // No beep, even when Esc charges nothing.
    QCOMPARE(Beep::count(), beeps);
    // The quantity resets whether or not an article was chosen.
    QCOMPARE(cant_->text(), u"1"_s);
    QVERIFY(text1_->text().isEmpty());
    QVERIFY(boxes.calls().isEmpty());
    // The choice dialog is gone.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_ventas)
#include "tst_ventas.moc"
