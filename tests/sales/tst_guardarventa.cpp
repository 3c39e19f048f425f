// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/module1.h"
#include "store/salesaver.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"
#include "tests/support/faults.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

class tst_guardarventa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void chosenCustomerSaleIsStored();
    void threeLinesInGridOrder();
    void dateBoxesComeBeforeAnyRow();
    void removedLinesAreNotStored();
    void emptySale();
    void failedSaveStoresNothingAndKeepsTheSale();
    void cancellingStoresNothing();
    void saleDateKeepsLeadingZeros();
    void lostAnswerToCommitStoresTheSaleOnce();
    void connectionLostBeforeCommitKeepsTheSale();
    void saleChangedAfterAnUncheckedSaveIsNamed();
    void customerOrArticleDeletedMeanwhile_data();
    void customerOrArticleDeletedMeanwhile();

private:
    // A sale screen for the first customer, opened as the picker opens it.
    std::unique_ptr<ventas> openSale();
    // The box the codes and quantities are typed into.
    static QLineEdit* text1(ventas& screen) { return control<QLineEdit>(&screen, u"Text1"_s); }
    // Quantity and payment date are cast to text, so quantities come back with three decimals,
    // such as "1.000", and an unpaid line comes back as "0000-00-00".
    QList<QStringList> storedLines();
    // The picker the sale screen handed over to, checked to be freshly loaded.
    void verifyFreshPicker(ventas& screen);

    std::unique_ptr<TestDatabase> db_;
    // Only Ana's id is kept; the other two customers are there so that the picker shows three rows
    // and the search has something to narrow.
    int ana_ = 0;
    int alfajor_ = 0;
    int gaseosa_ = 0;
    int chicle_ = 0;
};

void tst_guardarventa::init()
{
    db_ = std::make_unique<TestDatabase>();
    ana_ = db_->addCliente(u"Garcia, Ana"_s);
    db_->addCliente(u"Lopez, Juan"_s);
    db_->addCliente(u"Alvarez, Rosa"_s);
    alfajor_ = db_->addArticulo(u"111"_s, u"Alfajor"_s, u"2.50"_s);
    gaseosa_ = db_->addArticulo(u"222"_s, u"Gaseosa"_s, u"1.00"_s);
    chicle_ = db_->addArticulo(u"333"_s, u"Chicle"_s, u"0.30"_s);
}

void tst_guardarventa::cleanup()
{
    db_.reset();
}

std::unique_ptr<ventas> tst_guardarventa::openSale()
{
    auto screen = std::make_unique<ventas>(Customer{QString::number(ana_), u"Garcia, Ana"_s});
    // The customer handed over shows on the screen as the operator sees it.
    if (control<QLineEdit>(screen.get(), u"id"_s)->text() != QString::number(ana_)
        || control<QLabel>(screen.get(), u"Label1"_s)->text() != u"Garcia, Ana"_s)
        qFatal("the sale screen does not show the customer it was given");
    if (!showActive(*screen))
        qFatal("the sale screen did not show");
    return screen;
}

QList<QStringList> tst_guardarventa::storedLines()
{
    return db_->rows(u"SELECT id_cliente, id_articulo, fecha, CAST(cantidad AS CHAR), CAST(fechapago AS CHAR) "
                     "FROM clientesxarticulos ORDER BY id"_s);
}

void tst_guardarventa::verifyFreshPicker(ventas& screen)
{
    // After a completed or cancelled sale the screen hides and hands over a picker that starts
    // from scratch: all three customers listed, the first row current, searching by surname, an
    // empty search box and no customer left selected.
    QVERIFY(!screen.isVisible());
    std::unique_ptr<Form> next = screen.takeNext();
    auto* picker = dynamic_cast<traecliente*>(next.get());
    QVERIFY(picker);
    auto* grid = control<FlexGrid>(picker, u"Grid1"_s);
    QCOMPARE(grid->Rows(), 3);
    QCOMPARE(grid->Row(), 0);
    QCOMPARE(control<QComboBox>(picker, u"Combo1"_s)->currentText(), u"Apellido"_s);
    QVERIFY(control<QLineEdit>(picker, u"buscar1"_s)->text().isEmpty());
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

void tst_guardarventa::chosenCustomerSaleIsStored()
{
    MessageRecorder boxes;
    traecliente picker;
    QVERIFY(showActive(picker));
    // Typing "Lo" narrows the list to "Lopez, Juan", and F5 from the focused control hands that
    // customer to a new sale; the stored line proves it went under Juan's id, not Ana's.
    QTest::keyClicks(control<QLineEdit>(&picker, u"buscar1"_s), u"Lo"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    std::unique_ptr<Form> next = picker.takeNext();
    auto* sale = dynamic_cast<ventas*>(next.get());
    QVERIFY(sale);
    QVERIFY(showActive(*sale));
    // The sale screen opens with the focus in the code box, so a scanner can be used straight
    // away.
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(sale, u"Text1"_s));

    scan(text1(*sale), u"222"_s);
    press(sale, u"Command2"_s);

    const QString juan = db_->value(u"SELECT id FROM clientes WHERE nombre = 'Lopez, Juan'"_s);
    QCOMPARE(db_->rows(u"SELECT id_cliente, id_articulo FROM clientesxarticulos"_s),
             QList<QStringList>({{juan, QString::number(gaseosa_)}}));
    verifyFreshPicker(*sale);
}

void tst_guardarventa::threeLinesInGridOrder()
{
    MessageRecorder boxes;
    auto screen = openSale();
    // A quantity typed before a scan applies to the next code: 3 goes with the soda and 0.5 with
    // the second alfajor, while the first alfajor gets the default of 1.
    scan(text1(*screen), u"111"_s);
    giveQuantity(text1(*screen), u"3"_s);
    scan(text1(*screen), u"222"_s);
    giveQuantity(text1(*screen), u"0.5"_s);
    scan(text1(*screen), u"111"_s);

    const QDate before = QDate::currentDate();
    press(screen.get(), u"Command2"_s);
    const QDate after = QDate::currentDate();

    // The day the sale was stored under: the one it was saved on, even across midnight.
    const QDate day = QDate::fromString(storedLines().value(0).value(2), u"yyyy-MM-dd"_s);
    QVERIFY2(day == before || day == after, qPrintable(day.toString()));
    const QString today = day.toString(u"yyyy-MM-dd"_s);
    const QString customer = QString::number(ana_);
    QCOMPARE(storedLines(), QList<QStringList>({
                                {customer, QString::number(alfajor_), today, u"1.000"_s, u"0000-00-00"_s},
                                {customer, QString::number(gaseosa_), today, u"3.000"_s, u"0000-00-00"_s},
                                {customer, QString::number(alfajor_), today, u"0.500"_s, u"0000-00-00"_s},
                            }));
    const QString shownDate = day.toString(u"dd/MM/yyyy"_s);
    // Each save shows the date twice in plain boxes, before the lines are written.
    QCOMPARE(boxes.calls().size(), 2);
    for (const MsgBoxCall& call : boxes.calls()) {
        QCOMPARE(call.text, shownDate);
        QCOMPARE(call.style, int(MsgBox::OkOnly));
        QCOMPARE(call.title, u"Tarquel"_s);
    }
    verifyFreshPicker(*screen);
}

void tst_guardarventa::dateBoxesComeBeforeAnyRow()
{
    QStringList rowsWhileShown;
    // The answerer runs while each box is up, so it records how many lines were stored at that
    // moment.
    MsgBox::setAnswerer([&](const MsgBoxCall&) {
        rowsWhileShown << db_->value(u"SELECT COUNT(*) FROM clientesxarticulos"_s);
        return int(MsgBox::Ok);
    });
    auto screen = openSale();
    scan(text1(*screen), u"111"_s);
    press(screen.get(), u"Command2"_s);
    // The global answerer is reset so that it does not outlive this test.
    MsgBox::setAnswerer({});

    QCOMPARE(rowsWhileShown, QStringList({u"0"_s, u"0"_s}));
    QCOMPARE(storedLines().size(), 1);
}

void tst_guardarventa::removedLinesAreNotStored()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(text1(*screen), u"111"_s);
    scan(text1(*screen), u"222"_s);
    scan(text1(*screen), u"333"_s);
    // The first removal takes the last line, the gum; clicking row 0 then selects the alfajor for
    // the second removal, which leaves only the soda.
    press(screen.get(), u"Command3"_s);
    clickRow(control<FlexGrid>(screen.get(), u"Grid1"_s), 0);
    press(screen.get(), u"Command3"_s);
    press(screen.get(), u"Command2"_s);

    QCOMPARE(db_->rows(u"SELECT id_articulo FROM clientesxarticulos ORDER BY id"_s),
             QList<QStringList>({{QString::number(gaseosa_)}}));
}

void tst_guardarventa::emptySale()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(text1(*screen), u"111"_s);
    // The line list is emptied; saving an empty sale still shows the two date boxes, stores
    // nothing and hands back a fresh picker.
    press(screen.get(), u"Command4"_s);
    press(screen.get(), u"Command2"_s);

    QCOMPARE(boxes.calls().size(), 2);
    QVERIFY(storedLines().isEmpty());
    verifyFreshPicker(*screen);
}

void tst_guardarventa::failedSaveStoresNothingAndKeepsTheSale()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(text1(*screen), u"111"_s);
    scan(text1(*screen), u"222"_s);
    scan(text1(*screen), u"333"_s);
    // The third line is refused by the database, after the first two were written.
    db_->exec(u"ALTER TABLE clientesxarticulos ADD CONSTRAINT sin_chicle CHECK (id_articulo <> "_s
              + QString::number(chicle_) + u")"_s);

    press(screen.get(), u"Command2"_s);

    // Nothing is left from the first two lines, so the failed save was undone as a whole.
    QVERIFY(storedLines().isEmpty());
    // Two date boxes and then the critical report that quotes the constraint's name.
    QCOMPARE(boxes.calls().size(), 3);
    const MsgBoxCall report = boxes.calls().last();
    QCOMPARE(report.title, u"Tarquel"_s);
    QCOMPARE(report.style, int(MsgBox::Critical));
    QVERIFY2(report.text.contains(u"sin_chicle"_s), qPrintable(report.text));
    QVERIFY(screen->isVisible());
    QVERIFY(!screen->takeNext());
    auto* grid = control<FlexGrid>(screen.get(), u"Grid1"_s);
    QCOMPARE(columnTexts(grid, 1), QStringList({u"111"_s, u"222"_s, u"333"_s}));
    // The sale stays intact: 2.50 + 1.00 + 0.30 gives 3.8.
    QCOMPARE(control<QLineEdit>(screen.get(), u"Text2"_s)->text(), u"3.8"_s);

    // Once the database takes it, the same sale is saved whole.
    db_->exec(u"ALTER TABLE clientesxarticulos DROP CONSTRAINT sin_chicle"_s);
    press(screen.get(), u"Command2"_s);
    QCOMPARE(db_->rows(u"SELECT id_articulo FROM clientesxarticulos ORDER BY id"_s),
             QList<QStringList>({{QString::number(alfajor_)}, {QString::number(gaseosa_)}, {QString::number(chicle_)}}));
    verifyFreshPicker(*screen);
}

void tst_guardarventa::cancellingStoresNothing()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(text1(*screen), u"111"_s);
    scan(text1(*screen), u"222"_s);
    press(screen.get(), u"Command1"_s);

    QVERIFY(storedLines().isEmpty());
    QVERIFY(boxes.calls().isEmpty());
    verifyFreshPicker(*screen);
}

void tst_guardarventa::saleDateKeepsLeadingZeros()
{
    // The saver is called directly with a fixed date so that a single-digit month and day can be
    // checked; they are stored zero-padded.
    SaleSaver::save(QString::number(ana_), {{QString::number(alfajor_), u"2"_s}}, QDate(2005, 3, 5));
    QCOMPARE(storedLines(), QList<QStringList>({{QString::number(ana_), QString::number(alfajor_), u"2005-03-05"_s,
                                                 u"2.000"_s, u"0000-00-00"_s}}));
}

void tst_guardarventa::lostAnswerToCommitStoresTheSaleOnce()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(text1(*screen), u"111"_s);
    scan(text1(*screen), u"222"_s);
    {
        // The fault lasts only for this press and is removed when the scope ends.
        ScopedFault fault(Faults::loseCommitAnswer(*db_));
        press(screen.get(), u"Command2"_s);
    }

    // The server had stored it: the screen ends as after any save, with a word about the
    // connection, and the sale is there once.
    QCOMPARE(boxes.calls().size(), 3);
    // The server committed the sale even though no answer came back, so the sale is kept once and
    // the operator is told the connection dropped.
    QCOMPARE(boxes.calls().last().text, u"Se cortó la conexión con el servidor, pero la venta quedó guardada."_s);
    QCOMPARE(db_->rows(u"SELECT id_articulo FROM clientesxarticulos ORDER BY id"_s),
             QList<QStringList>({{QString::number(alfajor_)}, {QString::number(gaseosa_)}}));
    verifyFreshPicker(*screen);
}

void tst_guardarventa::connectionLostBeforeCommitKeepsTheSale()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(text1(*screen), u"111"_s);
    {
        ScopedFault fault(Faults::dropBeforeCommit(*db_));
        press(screen.get(), u"Command2"_s);
    }

    // Not stored: the error is reported and the sale stays on screen.
    QCOMPARE(boxes.calls().size(), 3);
    // A connection lost before the commit reports the database error and keeps the sale for
    // another try.
    QVERIFY2(boxes.calls().last().text.startsWith(u"Error 20"_s), qPrintable(boxes.calls().last().text));
    QVERIFY(storedLines().isEmpty());
    QVERIFY(screen->isVisible());
    QVERIFY(!screen->takeNext());

    // Pressed again, it is stored once.
    press(screen.get(), u"Command2"_s);
    // The second press adds only its own two date boxes: 3 + 2 = 5.
    QCOMPARE(boxes.calls().size(), 5);
    QCOMPARE(db_->rows(u"SELECT id_articulo FROM clientesxarticulos"_s),
             QList<QStringList>({{QString::number(alfajor_)}}));
    verifyFreshPicker(*screen);
}

void tst_guardarventa::saleChangedAfterAnUncheckedSaveIsNamed()
{
    MessageRecorder boxes;
    auto screen = openSale();
    scan(text1(*screen), u"111"_s);
    {
        // Stored, but neither the answer nor the lookup after it reaches the till.
        ScopedFault fault(Faults::loseCommitAnswerAndLookup(*db_));
        press(screen.get(), u"Command2"_s);
    }
    QCOMPARE(boxes.calls().size(), 3);
    // With neither the commit answer nor the check after it arriving, the save reports the
    // connection error and leaves the sale on the screen.
    QVERIFY2(boxes.calls().last().text.startsWith(u"Error 2013"_s), qPrintable(boxes.calls().last().text));
    QVERIFY(screen->isVisible());

    // A line added before pressing again: the sale stored earlier stands, and the screen says
    // the addition was not stored.
    scan(text1(*screen), u"222"_s);
    press(screen.get(), u"Command2"_s);
    // 3 boxes from before, two more date boxes, and the message saying the earlier save stands: 6
    // in all.
    QCOMPARE(boxes.calls().size(), 6);
    QVERIFY2(boxes.calls().last().text.contains(u"los cambios hechos después no se guardaron"_s),
             qPrintable(boxes.calls().last().text));
    QCOMPARE(db_->rows(u"SELECT id_articulo FROM clientesxarticulos"_s),
             QList<QStringList>({{QString::number(alfajor_)}}));
    verifyFreshPicker(*screen);
}

void tst_guardarventa::customerOrArticleDeletedMeanwhile_data()
{
    QTest::addColumn<QString>("deleted");  // the statement another till ran meanwhile
    QTest::addColumn<QString>("message");

    QTest::newRow("the customer") << "DELETE FROM clientes WHERE nombre='Garcia, Ana'"
                                  << "El cliente Garcia, Ana fue borrado en otra caja mientras se hacía la venta: la "
                                     "venta no se guardó.";
    QTest::newRow("one article") << "DELETE FROM articulos WHERE codigo='111'"
                                 << "El artículo Alfajor (código 111) fue borrado en otra caja mientras se hacía la "
                                    "venta: la venta no se guardó. Quite su línea y guárdela de nuevo.";
    QTest::newRow("two articles") << "DELETE FROM articulos WHERE codigo IN ('111', '333')"
                                  << "Los artículos Alfajor (código 111), Chicle (código 333) fueron borrados en otra "
                                     "caja mientras se hacía la venta: la venta no se guardó. Quite sus líneas y "
                                     "guárdela de nuevo.";
}

// Lines for a customer or an article that no longer exists would be owed by no one: nothing is
// stored, the operator is told what went, and the sale stays on the screen.
void tst_guardarventa::customerOrArticleDeletedMeanwhile()
{
    QFETCH(QString, deleted);
    QFETCH(QString, message);
    MessageRecorder boxes;
    std::unique_ptr<ventas> sale = openSale();
    scan(text1(*sale), u"111"_s);
    scan(text1(*sale), u"333"_s);
    scan(text1(*sale), u"111"_s);
    // The deletion happens after the lines are scanned, as if another till did it while the sale
    // was being made.
    db_->exec(deleted);

    press(sale.get(), u"Command2"_s);

    QCOMPARE(boxes.calls().size(), 3);
    QCOMPARE(boxes.calls().last().text, message);
    // Neither sale lines nor an operation row is written, so no part of the sale is left behind.
    QCOMPARE(storedLines(), QList<QStringList>());
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM operaciones"_s), u"0"_s);
    QVERIFY(sale->isVisible());
    QVERIFY(!sale->takeNext());
    // The three lines stay on the screen so the operator can remove the affected ones and save
    // again.
    QCOMPARE(control<FlexGrid>(sale.get(), u"Grid1"_s)->Rows(), 3);
}

QTEST_MAIN(tst_guardarventa)
#include "tst_guardarventa.moc"
