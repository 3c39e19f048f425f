// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "db/module1.h"
#include "db/sql.h"
#include "sales/traecliente.h"
#include "store/salesaver.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace ScreenDriver;

// The account screen driven as the operator drives it, against a real database.
class tst_saldos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensReadyForAnAmount();
    void listsOnlyUnpaidItemsWithExistingArticles();
    void amountOwed_data();
    void amountOwed();
    void itemsKeepTheirSalePrice();
    void opensAfterTheConnectionWasDropped();
    void payment_data();
    void payment();
    void notOneNumberIsRefused_data();
    void notOneNumberIsRefused();
    void enterPaysAsTheButtonDoes();
    void paymentWritesToday();
    void refusedPaymentChangesNothing_data();
    void refusedPaymentChangesNothing();
    void volverAndANewVisitStartAfresh();
    void headingsStayOverTheirColumns();

private:
    // Opens the screen the way the picker does: the customer chosen first, then id and name.
    std::unique_ptr<saldos> abrir(int cliente, const QString& nombre = QStringLiteral("Garcia Ana"));
    // One line of one unit for each price, in this order.
    void venderPrecios(int cliente, const QStringList& precios);
    QList<QStringList> grilla(saldos& screen) const;
    QStringList fechasDePago();

    std::unique_ptr<TestDatabase> db;
    const QString impago = QStringLiteral("0000-00-00");
};

// QtTest calls init before every test function and before every data row, so each case starts with
// its own freshly built database holding only its own customers and lines.
void tst_saldos::init()
{
    db = std::make_unique<TestDatabase>();
}

void tst_saldos::cleanup()
{
    // Dropping the database here tears it down before the next init makes a new one, so no lines
    // or triggers carry over from one case to the next.
    db.reset();
}

std::unique_ptr<saldos> tst_saldos::abrir(int cliente, const QString& nombre)
{
    // The screen is built from the customer's id as text and the name. A mismatch stops the whole
    // run with qFatal, since every later check reads that same customer.
    auto screen = std::make_unique<saldos>(Customer{QString::number(cliente), nombre});
    // The customer handed over shows on the screen as the operator sees it.
    if (control<QLineEdit>(screen.get(), "id2")->text() != QString::number(cliente)
        || control<QLabel>(screen.get(), "Label1")->text() != nombre)
        qFatal("the account screen does not show the customer it was given");
    // Several cases type into the amount box and check that it has focus, which needs an active
    // window. A miss is only warned of, so the focus checks fail on their own.
    screen->show();
    if (!QTest::qWaitForWindowActive(screen.get()))
        qWarning("the account screen did not become active");
    return screen;
}

void tst_saldos::venderPrecios(int cliente, const QStringList& precios)
{
    // n counts from 1, so each price gets article code 1000+n and name "Art n". For example
    // {"30","40"} makes 1001 "Art 1" at 30 and 1002 "Art 2" at 40, each sold once on 2026-03-01.
    int n = 0;
    for (const QString& precio : precios) {
        ++n;
        const int articulo = db->addArticulo(QString::number(1000 + n), QStringLiteral("Art %1").arg(n), precio);
        db->addLinea(cliente, articulo, QStringLiteral("2026-03-01"), QStringLiteral("1"));
    }
}

QList<QStringList> tst_saldos::grilla(saldos& screen) const
{
    // Date, article, quantity, price and amount: the columns each item fills.
    QList<QStringList> rows = gridTexts(control<FlexGrid>(&screen, "Grid1"));
    // resize(5) drops any sixth cell and pads a shorter row with empty strings, so every row
    // compares as exactly five cells.
    for (QStringList& cells : rows)
        cells.resize(5);
    return rows;
}

QStringList tst_saldos::fechasDePago()
{
    QStringList fechas;
    // CAST makes the date come back as text, so an unpaid line compares equal to impago. ORDER BY
    // id keeps the order the lines were added.
    for (const QStringList& row : db->rows(QStringLiteral("SELECT CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id")))
        fechas << row.first();
    return fechas;
}

// The grid is wider than its box (its sixth column keeps the default width): scrolled sideways,
// every heading moves with its column and is drawn only over the cells.
void tst_saldos::headingsStayOverTheirColumns()
{
    // Two sold lines give the grid cells to scroll. The maximum above zero proves it really
    // overflows sideways; otherwise the scrolled checks below would prove nothing.
    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    venderPrecios(cliente, {QStringLiteral("1.25"), QStringLiteral("2.50")});
    auto screen = abrir(cliente);
    auto* grid = control<FlexGrid>(screen.get(), "Grid1");
    QScrollBar* across = grid->horizontalScrollBar();
    QVERIFY(across->maximum() > 0);
    // Pairs each heading label with the grid column it stands over; the same pairing serves the
    // position check and the drawing check.
    const struct {
        const char* label;
        int column;
    } headings[] = {{"Label2", 0}, {"Label4", 1}, {"Label3", 2}, {"Label5", 3}, {"Label6", 4}};
    // Where a heading stands from its column's left edge, in the screen's coordinates.
    auto fromColumn = [&](const char* label, int column) {
        // columnViewportPosition is in viewport coordinates. Mapping it into the screen puts it in
        // the frame the label's x() is compared in, so the difference is the heading's offset from
        // its column.
        const int columnLeft = grid->viewport()->mapTo(screen.get(), QPoint(grid->columnViewportPosition(column), 0)).x();
        return control<QLabel>(screen.get(), label)->x() - columnLeft;
    };
    // The offsets taken before scrolling must reappear unchanged after scrolling to the far right,
    // which means each heading moved exactly as far as its column.
    QList<int> unscrolled;
    for (const auto& heading : headings)
        unscrolled << fromColumn(heading.label, heading.column);
    across->setValue(across->maximum());
    // Lets the scroll reach the screen before anything is measured.
    QCoreApplication::processEvents();
    // The visible cell area in the screen's coordinates: the bound no heading may be drawn past.
    const QRect cells(grid->viewport()->mapTo(screen.get(), QPoint(0, 0)), grid->viewport()->size());
    for (qsizetype i = 0; i < qsizetype(std::size(headings)); ++i) {
        QCOMPARE(fromColumn(headings[i].label, headings[i].column), unscrolled.at(i));
        // Nothing of it is drawn beyond the cells.
        const auto* label = control<QLabel>(screen.get(), headings[i].label);
        // A label without a mask is drawn whole; with one, only the masked part is drawn, so the
        // check measures what is actually painted.
        const QRegion drawn = label->mask().isEmpty() ? QRegion(label->rect()) : label->mask();
        const QRect shown = drawn.boundingRect().translated(label->pos());
        // An empty shown rect means the heading is fully out of view and passes. Otherwise both of
        // its edges must fall inside the cells, and the label's name is printed on failure.
        QVERIFY2(shown.isEmpty() || (shown.left() >= cells.left() && shown.right() <= cells.right()), headings[i].label);
    }
    // "Total" stands over the amounts, not over an empty column.
    const int amountLeft = grid->viewport()->mapTo(screen.get(), QPoint(grid->columnViewportPosition(4), 0)).x();
    const auto* total = control<QLabel>(screen.get(), "Label6");
    QVERIFY(total->x() >= amountLeft && total->x() < amountLeft + grid->columnWidth(4));
    across->setValue(0);
    QCoreApplication::processEvents();
    // Scrolled back to the start, "Total" is fully in view, so no clipping mask may be left on it.
    QVERIFY(total->mask().isEmpty());
}

void tst_saldos::opensReadyForAnAmount()
{
    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    auto screen = abrir(cliente);

    // A customer with no lines: an empty grid, an owed amount of "0" with no decimals, and change
    // shown as "0.00". The two boxes format differently.
    QCOMPARE(control<FlexGrid>(screen.get(), "Grid1")->Rows(), 0);
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), QStringLiteral("0"));
    QVERIFY(control<QLineEdit>(screen.get(), "debe")->isReadOnly());
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), QStringLiteral("0.00"));
    QCOMPARE(control<QLineEdit>(screen.get(), "totalpagado")->text(), QStringLiteral("0"));
    QVERIFY(control<QLineEdit>(screen.get(), "totalpagado")->isHidden());
    // id2 stays hidden even though abrir has already checked that it holds the customer's id.
    QVERIFY(control<QLineEdit>(screen.get(), "id2")->isHidden());
    QVERIFY(control<QLineEdit>(screen.get(), "ingresar")->text().isEmpty());
    QVERIFY(control<QLineEdit>(screen.get(), "ingresar")->hasFocus());

    auto* grid = control<FlexGrid>(screen.get(), "Grid1");
    // Six columns, but only the first five widths are fixed here; the sixth keeps its default
    // width, which is what makes the grid wider than its box.
    QCOMPARE(grid->Cols(), 6);
    const QList<int> widths{grid->ColWidth(0), grid->ColWidth(1), grid->ColWidth(2), grid->ColWidth(3), grid->ColWidth(4)};
    QCOMPARE(widths, (QList<int>{1300, 6800, 900, 950, 950}));

    // Change is green, amounts owed and typed are red.
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->palette().color(QPalette::Text).green() > 0, true);
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->palette().color(QPalette::Text).red(), 0);
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(control<QLineEdit>(screen.get(), "ingresar")->palette().color(QPalette::Text), QColor(255, 0, 0));
    QVERIFY(control<QLineEdit>(screen.get(), "debe")->alignment() & Qt::AlignRight);

    const QStringList captions{control<QPushButton>(screen.get(), "Command1")->text(),
                               control<QPushButton>(screen.get(), "Command2")->text(),
                               control<QPushButton>(screen.get(), "Command3")->text(),
                               control<QPushButton>(screen.get(), "Command4")->text()};
    // Captions in the order Command1 to Command4. Later cases press Command1 to go back and
    // Command2 to pay.
    QCOMPARE(captions, (QStringList{QStringLiteral("Volver"), QStringLiteral("Ingresar Monto a Pagar"),
                                    QStringLiteral("Imprimir Total Articulos"), QStringLiteral("Imprimir Pagados Hoy")}));
    QCOMPARE(control<QLabel>(screen.get(), "Label4")->text(), QStringLiteral("Detalle Artículo"));
    QCOMPARE(control<QLabel>(screen.get(), "Label8")->text(), QStringLiteral("Vuelto $"));
}

void tst_saldos::listsOnlyUnpaidItemsWithExistingArticles()
{
    // Ana gets two owed lines, one paid line and one whose article is later deleted. Beto's line
    // belongs to another customer and must never appear on Ana's account.
    const int ana = db->addCliente(QStringLiteral("Garcia Ana"));
    const int beto = db->addCliente(QStringLiteral("Perez Beto"));
    // The articles are created in the opposite order to the sales, so that a list that followed
    // the articles would come out the other way round.
    const int gaseosa = db->addArticulo(QStringLiteral("1"), QStringLiteral("Gaseosa"), QStringLiteral("7.50"));
    const int alfajor = db->addArticulo(QStringLiteral("2"), QStringLiteral("Alfajor"), QStringLiteral("12.50"));
    const int chicle = db->addArticulo(QStringLiteral("3"), QStringLiteral("Chicle"), QStringLiteral("1.00"));
    db->addLinea(ana, alfajor, QStringLiteral("2026-12-01"), QStringLiteral("1.5"));
    db->addLinea(ana, gaseosa, QStringLiteral("2026-11-03"), QStringLiteral("2"));
    db->addLinea(ana, chicle, QStringLiteral("2026-11-04"), QStringLiteral("3"));
    // The fifth argument gives the line a payment date, so it is already paid and must be left off
    // the list.
    db->addLinea(ana, alfajor, QStringLiteral("2026-10-01"), QStringLiteral("1"), QStringLiteral("2026-10-05"));
    db->addLinea(beto, alfajor, QStringLiteral("2026-10-02"), QStringLiteral("4"));
    // Chicle is deleted after it was sold. The line stays in the table but has no article, and
    // must drop out of both the grid and the total.
    db->exec(QStringLiteral("DELETE FROM articulos WHERE id=?"), {chicle});

    auto screen = abrir(ana);

    // Dates show as dd/MM/yyyy, article names are indented three spaces, and numbers lose trailing
    // zeros. Alfajor is 1.5 × 12.50 = 18.75 and Gaseosa is 2 × 7.50 = 15, listed in the order the
    // lines were added.
    QCOMPARE(grilla(*screen), (QList<QStringList>{
                                  {QStringLiteral("01/12/2026"), QStringLiteral("   Alfajor"), QStringLiteral("1.5"),
                                   QStringLiteral("12.5"), QStringLiteral("18.75")},
                                  {QStringLiteral("03/11/2026"), QStringLiteral("   Gaseosa"), QStringLiteral("2"),
                                   QStringLiteral("7.5"), QStringLiteral("15")},
                              }));
    // 18.75 + 15 = 33.75. Chicle's 3 × 1.00 and the paid Alfajor line are not counted.
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), QStringLiteral("33.75"));
}

void tst_saldos::amountOwed_data()
{
    QTest::addColumn<QStringList>("precios");
    QTest::addColumn<QString>("debe");

    // An empty account shows "0". Each row's prices are sold as one line each, so the row count
    // doubles as the grid's expected size.
    QTest::newRow("nothing owed") << QStringList{} << "0";
    QTest::newRow("twelve and a half") << QStringList{QStringLiteral("12.50")} << "12.5";
    QTest::newRow("twenty") << QStringList{QStringLiteral("12.50"), QStringLiteral("7.50")} << "20";
    // A plain double sum of 0.1 and 0.2 gives 0.30000000000000004; the screen must still show 0.3.
    QTest::newRow("cents that binary sums blur") << QStringList{QStringLiteral("0.10"), QStringLiteral("0.20")} << "0.3";
    // 999999.99 + 0.01 must print as 1000000, with no exponent and no decimals.
    QTest::newRow("large") << QStringList{QStringLiteral("999999.99"), QStringLiteral("0.01")} << "1000000";
}

void tst_saldos::amountOwed()
{
    QFETCH(QStringList, precios);
    QFETCH(QString, debe);

    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    venderPrecios(cliente, precios);
    auto screen = abrir(cliente);

    QCOMPARE(control<FlexGrid>(screen.get(), "Grid1")->Rows(), precios.size());
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), debe);
}

void tst_saldos::itemsKeepTheirSalePrice()
{
    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    const int alfajor = db->addArticulo(QStringLiteral("2"), QStringLiteral("Alfajor"), QStringLiteral("12.50"));
    // The first line is stored through SaleSaver, and the call is expected to report
    // Guardada::Ahora.
    QCOMPARE(SaleSaver::save(QString::number(cliente), {{QString::number(alfajor), QStringLiteral("1")}},
                             QDate(2026, 12, 1)),
             SaleSaver::Guardada::Ahora);
    // A line stored by a till of the earlier version, which keeps no price of its own.
    db->addLinea(cliente, alfajor, QStringLiteral("2026-12-01"), QStringLiteral("2"));
    auto screen = abrir(cliente);
    // 12.50 for the SaleSaver line plus 2 × 12.50 for the stored line gives 37.5.
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), QStringLiteral("37.5"));

    // The price changed behind the program's back (on a till of the earlier version): the sale
    // keeps its price; the line without one reads the article's until a till gives it one.
    db->exec(QStringLiteral("UPDATE articulos SET preciovta='15.25' WHERE id=?"), {alfajor});
    // actualizar reads the account again, so the raised article price reaches the screen without
    // reopening it.
    screen->actualizar();

    // mid(3) keeps price and amount. The SaleSaver line still reads 12.5, the priceless line reads
    // 15.25 × 2 = 30.5, and 12.5 + 30.5 = 43.
    QCOMPARE(grilla(*screen).value(0).mid(3), (QStringList{QStringLiteral("12.5"), QStringLiteral("12.5")}));
    QCOMPARE(grilla(*screen).value(1).mid(3), (QStringList{QStringLiteral("15.25"), QStringLiteral("30.5")}));
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), QStringLiteral("43"));
}

// The account is asked for while the screen is made; on a connection the server has dropped
// that fails quietly and the screen reads it the usual way, opening the connection again.
void tst_saldos::opensAfterTheConnectionWasDropped()
{
    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    venderPrecios(cliente, {QStringLiteral("12.50"), QStringLiteral("3")});
    // The id of the connection Sql::consulta uses is read and then killed on the server, so the
    // screen opens on a dropped connection.
    QSqlQuery id = Sql::consulta(QStringLiteral("SELECT CONNECTION_ID()"));
    QVERIFY(id.next());
    db->exec(QStringLiteral("KILL ") + id.value(0).toString());

    MessageRecorder boxes;
    auto screen = abrir(cliente);
    // The reconnect must happen with no message box shown to the operator.
    QVERIFY(boxes.calls().isEmpty());
    QCOMPARE(control<FlexGrid>(screen.get(), "Grid1")->Rows(), 2);
    // 12.50 + 3 = 15.5, read through the reopened connection.
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), QStringLiteral("15.5"));
}

void tst_saldos::payment_data()
{
    QTest::addColumn<QStringList>("precios");
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QString>("pagados");  // one character an item: 1 paid, 0 still owed
    QTest::addColumn<QString>("vuelto");
    QTest::addColumn<QString>("debe");

    const QStringList treinta_cuarenta_diez{QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("10")};
    const QStringList ceros_primero{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0")};

    // Items are paid in list order until one no longer fits, and no later item is paid even if it
    // would fit. With 50: 30 is paid leaving 20, 40 does not fit, 10 is left too. Change is 20 and
    // 40 + 10 = 50 is still owed.
    QTest::newRow("stops at the first item that no longer fits") << treinta_cuarenta_diez << "50" << "100" << "20" << "50";
    QTest::newRow("amount equal to the total") << treinta_cuarenta_diez << "80" << "111" << "0" << "0";
    // 100.5 − 80 = 20.5 change, with every item paid.
    QTest::newRow("amount larger than the total") << treinta_cuarenta_diez << "100.5" << "111" << "20.5" << "0";
    // An empty amount is taken as 0. It settles the two free items, stops at 5, and leaves the
    // free item after it unpaid.
    QTest::newRow("empty amount") << ceros_primero << "" << "1100" << "0" << "5";
    // A comma is read as the decimal point: "12,50" is 12.5 and pays 12 and then 0.5 exactly.
    QTest::newRow("12,50 pays with 12.5") << QStringList{QStringLiteral("12"), QStringLiteral("0.5")} << "12,50" << "11"
                                          << "0" << "0";
    QTest::newRow("2,5 pays with 2.5") << QStringList{QStringLiteral("2"), QStringLiteral("0.5")} << "2,5" << "11"
                                        << "0" << "0";
    // Ten doubles of 0.1 added one by one fall just short of 1. The payment must still settle all
    // ten, with both separators.
    QTest::newRow("1.00 settles ten items of 0.10") << QStringList(10, QStringLiteral("0.10")) << "1.00"
                                                    << "1111111111" << "0" << "0";
    QTest::newRow("1,00 settles ten items of 0.10") << QStringList(10, QStringLiteral("0.10")) << "1,00"
                                                    << "1111111111" << "0" << "0";
    QTest::newRow("6.60 settles three items of 2.20") << QStringList(3, QStringLiteral("2.20")) << "6.60" << "111"
                                                      << "0" << "0";
    // 2.20 + 2.20 = 4.40 leaves 2.19, a cent short of the third item. That 2.19 is the change, and
    // 2.2 stays owed.
    QTest::newRow("a cent short of three items of 2.20") << QStringList(3, QStringLiteral("2.20")) << "6.59" << "110"
                                                         << "2.19" << "2.2";
    QTest::newRow("0.30 settles 0.10 and 0.20")
        << QStringList{QStringLiteral("0.10"), QStringLiteral("0.20")} << "0.3" << "11" << "0" << "0";
    QTest::newRow("1 settles 0.01 and 0.99")
        << QStringList{QStringLiteral("0.01"), QStringLiteral("0.99")} << "1" << "11" << "0" << "0";
    // 10.125 − 10 = 0.125, half a cent, which rounds to the even cent 0.12 and not up to 0.13.
    QTest::newRow("change: exact half to the even cent")
        << QStringList{QStringLiteral("10")} << "10.125" << "1" << "0.12" << "0";
    // 3.14159 − 1 = 2.14159, shown rounded to cents as 2.14.
    QTest::newRow("change rounded to cents") << QStringList{QStringLiteral("1")} << "3.14159" << "1" << "2.14" << "0";
}

void tst_saldos::payment()
{
    QFETCH(QStringList, precios);
    QFETCH(QString, monto);
    QFETCH(QString, pagados);
    QFETCH(QString, vuelto);
    QFETCH(QString, debe);

    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    venderPrecios(cliente, precios);
    auto screen = abrir(cliente);
    auto* ingresar = control<QLineEdit>(screen.get(), "ingresar");

    QTest::keyClicks(ingresar, monto);
    // The date is taken on both sides of the press, so a payment made across midnight still
    // matches one of the two expected lists.
    const QDate antes = QDate::currentDate();
    press(screen.get(), "Command2");
    const QDate despues = QDate::currentDate();

    // Paid on the day the payment was taken, even across midnight.
    QStringList esperadas[2];
    for (const QChar flag : pagados) {
        esperadas[0] << (flag == QLatin1Char('1') ? antes.toString(QStringLiteral("yyyy-MM-dd")) : impago);
        esperadas[1] << (flag == QLatin1Char('1') ? despues.toString(QStringLiteral("yyyy-MM-dd")) : impago);
    }
    const QStringList fechas = fechasDePago();
    QVERIFY2(fechas == esperadas[0] || fechas == esperadas[1], qPrintable(fechas.join(QLatin1Char(' '))));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), vuelto);
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), debe);
    // Paid items leave the grid, so the rows left equal the count of '0' flags.
    QCOMPARE(control<FlexGrid>(screen.get(), "Grid1")->Rows(), static_cast<int>(pagados.count(QLatin1Char('0'))));
    // The amount box is emptied and keeps focus, ready for the next amount.
    QVERIFY(ingresar->text().isEmpty());
    QVERIFY(ingresar->hasFocus());
}

void tst_saldos::notOneNumberIsRefused_data()
{
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QString>("motivo");  // what was not understood, as the message says it
    QTest::addColumn<bool>("conEnter");  // Enter in the box instead of the button
    QTest::newRow("letters only") << "abc" << "\"a\" no es una cifra" << false;
    QTest::newRow("letters after the number") << "12abc" << "\"a\" no es una cifra" << false;
    // Mixing a point and a comma is refused rather than read as thousands and decimals.
    QTest::newRow("thousands and decimals") << "1.234,50" << "lleva más de una coma o punto" << false;
    QTest::newRow("two commas") << "3,7,5" << "lleva más de una coma o punto" << false;
    QTest::newRow("blank inside") << "12 50" << "lleva un espacio en medio" << false;
    QTest::newRow("blank inside, Enter") << "12 50" << "lleva un espacio en medio" << true;
    QTest::newRow("C hexadecimal") << "0x1A" << "\"x\" no es una cifra" << false;
    QTest::newRow("Basic hexadecimal") << "&H1A" << "\"&\" no es una cifra" << false;
    QTest::newRow("exponent") << "1e3" << "\"e\" no es una cifra" << false;
    // An exponent is refused as a stray letter, even one whose value would not fit a double, here
    // pressed with Enter.
    QTest::newRow("exponent beyond a double") << "1e400" << "\"e\" no es una cifra" << true;
    QTest::newRow("negative amount") << "-5" << "no lleva signo" << false;
}

// An amount that is not one number is refused with a message before any statement: nothing is
// paid, not even the free items an amount of 0 would settle, and the amount stays to be mended.
void tst_saldos::notOneNumberIsRefused()
{
    QFETCH(QString, monto);
    QFETCH(QString, motivo);
    QFETCH(bool, conEnter);

    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    // A free item first: an amount taken as 0 would pay it, so both dates staying unpaid shows the
    // amount was refused rather than read as zero.
    venderPrecios(cliente, {QStringLiteral("0"), QStringLiteral("12")});
    auto screen = abrir(cliente);
    MessageRecorder boxes;

    auto* ingresar = control<QLineEdit>(screen.get(), "ingresar");
    QTest::keyClicks(ingresar, monto);
    if (conEnter)
        QTest::keyClick(ingresar, Qt::Key_Return);
    else
        press(screen.get(), "Command2");

    QCOMPARE(boxes.calls().size(), 1);
    // The message quotes the typed amount and the reason, followed by fixed advice on the format.
    QCOMPARE(boxes.calls().first().text, QStringLiteral("No se entiende \"") + monto + QStringLiteral("\": ") + motivo
                                             + QStringLiteral(". El monto a pagar debe ser un solo número, con coma o "
                                                              "punto para los centavos (por ejemplo 12,50 o 12.50). No "
                                                              "se cobró nada."));
    QCOMPARE(fechasDePago(), (QStringList{impago, impago}));
    // operaciones stays empty. A successful payment writes one row there, as the Enter case
    // checks.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM operaciones")), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), QStringLiteral("0.00"));
    // The typed amount is left in the box so the operator can correct it.
    QCOMPARE(ingresar->text(), monto);
    // 0 + 12: the free item still counts as owed, and the total is unchanged.
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), QStringLiteral("12"));
}

// Enter in the amount box pays as the button does: the same items, change and focus.
void tst_saldos::enterPaysAsTheButtonDoes()
{
    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    venderPrecios(cliente, {QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("10")});
    auto screen = abrir(cliente);
    MessageRecorder boxes;
    auto* ingresar = control<QLineEdit>(screen.get(), "ingresar");

    // "50,5" pays 30, stops at 40, gives 20.5 change and leaves 40 + 10 = 50 owed, the same as the
    // button would.
    QTest::keyClicks(ingresar, QStringLiteral("50,5"));
    QTest::keyClick(ingresar, Qt::Key_Return);

    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(fechasDePago(), (QStringList{hoy, impago, impago}));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), QStringLiteral("20.5"));
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), QStringLiteral("50"));
    // One payment writes exactly one row to operaciones.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM operaciones")), QStringLiteral("1"));
    QVERIFY(ingresar->text().isEmpty());
    QVERIFY(ingresar->hasFocus());
    QVERIFY(boxes.calls().isEmpty());
}

void tst_saldos::paymentWritesToday()
{
    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    venderPrecios(cliente, {QStringLiteral("5")});
    auto screen = abrir(cliente);

    const QDate antes = QDate::currentDate();
    QTest::keyClicks(control<QLineEdit>(screen.get(), "ingresar"), QStringLiteral("5"));
    press(screen.get(), "Command2");
    const QDate despues = QDate::currentDate();

    const QDate pagado = QDate::fromString(fechasDePago().value(0), QStringLiteral("yyyy-MM-dd"));
    QVERIFY2(pagado == antes || pagado == despues, qPrintable(pagado.toString()));
    // Found by the text the paid-today listing searches with.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE fechapago=?"),
                       {QStringLiteral("%1-%2-%3").arg(pagado.year()).arg(pagado.month()).arg(pagado.day())}),
             QStringLiteral("1"));
}

void tst_saldos::refusedPaymentChangesNothing_data()
{
    QTest::addColumn<bool>("rechazaSegundo");
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QString>("mensaje");

    // The trigger fails the second item's update after the first one was made. All three lines
    // staying unpaid shows the first update is undone too.
    QTest::newRow("update of the second item fails") << true << "100" << "pago rechazado";
    // A 1 followed by 39 zeros must be refused with a message containing "Desbordamiento".
    QTest::newRow("amount beyond what can be held") << false << "1" + QString(39, QLatin1Char('0'))
                                                    << "Desbordamiento";
    // Beyond even a double: the same report, never an amount of 0 that pays the free items.
    QTest::newRow("amount beyond a double") << false << "1" + QString(400, QLatin1Char('0')) << "Desbordamiento";
    QTest::newRow("four hundred nines") << false << QString(400, QLatin1Char('9')) << "Desbordamiento";
}

void tst_saldos::refusedPaymentChangesNothing()
{
    QFETCH(bool, rechazaSegundo);
    QFETCH(QString, monto);
    QFETCH(QString, mensaje);

    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    venderPrecios(cliente, {QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("10")});
    if (rechazaSegundo) {
        // OFFSET 1 in id order picks the second line sold, the 40 item.
        const QString segundo = db->value(QStringLiteral("SELECT id FROM clientesxarticulos ORDER BY id LIMIT 1 OFFSET 1"));
        // The trigger raises SQLSTATE 45000 with the text 'pago rechazado', which the critical box
        // must quote.
        db->exec(QStringLiteral("CREATE TRIGGER rechaza_pago BEFORE UPDATE ON clientesxarticulos FOR EACH ROW "
                                "IF NEW.id = ") + segundo
                 + QStringLiteral(" THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'pago rechazado'; END IF"));
    }
    auto screen = abrir(cliente);
    // The grid read before paying must come back identical: a refused payment leaves the list as
    // it was.
    const QList<QStringList> listaAntes = grilla(*screen);
    MessageRecorder boxes;

    QTest::keyClicks(control<QLineEdit>(screen.get(), "ingresar"), monto);
    press(screen.get(), "Command2");

    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls().first().style & MsgBox::Critical);
    QVERIFY2(boxes.calls().first().text.contains(mensaje), qPrintable(boxes.calls().first().text));
    QCOMPARE(fechasDePago(), (QStringList{impago, impago, impago}));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), QStringLiteral("0.00"));
    QCOMPARE(control<QLineEdit>(screen.get(), "ingresar")->text(), monto);
    QCOMPARE(grilla(*screen), listaAntes);
    // 30 + 40 + 10 is still owed, and the screen stays open for another try.
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), QStringLiteral("80"));
    QVERIFY(screen->isVisible());
}

void tst_saldos::volverAndANewVisitStartAfresh()
{
    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    venderPrecios(cliente, {QStringLiteral("30"), QStringLiteral("40")});
    auto screen = abrir(cliente);
    // 35 pays the 30 item, stops at 40, and leaves 5 as change.
    QTest::keyClicks(control<QLineEdit>(screen.get(), "ingresar"), QStringLiteral("35"));
    press(screen.get(), "Command2");
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), QStringLiteral("5"));

    // Volver hides the screen and hands back the customer picker through takeNext.
    press(screen.get(), "Command1");
    QVERIFY(!screen->isVisible());
    std::unique_ptr<Form> next = screen->takeNext();
    auto* picker = qobject_cast<traecliente*>(next.get());
    QVERIFY(picker);

    // The picker comes back with the customer list; choosing the account again opens a new visit.
    picker->show();
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    // Saldo is expected to hand over a new saldos for the same customer through takeNext.
    picker->Saldo();
    std::unique_ptr<Form> visit = picker->takeNext();
    auto* again = qobject_cast<saldos*>(visit.get());
    QVERIFY(again);
    // The new visit shows no leftover change and lists only Art 2, since Art 1 was paid on the
    // first visit.
    QCOMPARE(control<QLineEdit>(again, "Favor")->text(), QStringLiteral("0.00"));
    QCOMPARE(control<QLineEdit>(again, "id2")->text(), QString::number(cliente));
    QCOMPARE(control<QLabel>(again, "Label1")->text(), QStringLiteral("Garcia Ana"));
    QCOMPARE(grilla(*again), (QList<QStringList>{{QStringLiteral("01/03/2026"), QStringLiteral("   Art 2"),
                                                  QStringLiteral("1"), QStringLiteral("40"), QStringLiteral("40")}}));
    QCOMPARE(control<QLineEdit>(again, "debe")->text(), QStringLiteral("40"));
}

// QTEST_MAIN supplies main, creating the application and running every private slot as a test.
QTEST_MAIN(tst_saldos)
#include "tst_saldos.moc"
