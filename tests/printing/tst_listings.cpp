// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datetext.h"
#include "db/dberror.h"
#include "printing/frame/printtarget.h"
#include "printing/paidtodaystatement.h"
#include "printing/pricelist.h"
#include "printing/unpaidstatement.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/pdfcapture.h"
#include "tests/support/printedpage.h"
#include "tests/support/testdatabase.h"
#include "toolkit/errorreport.h"

#include <QDate>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using PrintedPage::columnX;
using PrintedPage::lineHeight;
using PrintedPage::startsAt;

// Each slot prints one listing for the fixed day(), reads the captured PDF back and checks the
// words against columns and line heights; startsAt, columnX and lineHeight all take a column
// number and a point size, 14 for titles and totals and 10 for headings and rows.
class tst_listings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, so no test reads another's PDF or rows; if the capture is
    // not valid, QVERIFY returns before db_ is made, and QtTest then does not run the test
    // function.
    void init();
    // Releases the two in the reverse of the order init makes them.
    void cleanup();

    void priceListPrintsTheGridInItsOrder();
    void priceListOfAnEmptyGrid();
    void priceListLongNamePushesPriceToNextLine();
    void unpaidStatementPrintsGridAndAmountOwed();
    void unpaidStatementOfCustomerWhoOwesNothing();
    void paidTodayListsOnlyTodaysPaymentsOfTheCustomer();
    void paidTodayWithNothingPaid();
    void paidTodayQueryFailurePrintsNothing();
    void textStaysInsideTheRightMarginAndWhole_data();
    void textStaysInsideTheRightMarginAndWhole();
    void storedLineBreakPrintsAsABlank();
    void wideScriptsMeasuredWithTheFontThatDrawsThem_data();
    void wideScriptsMeasuredWithTheFontThatDrawsThem();

private:
    // Each test checks this result before it reads anything from pdf.
    bool readBack(PdfReadback& pdf) const { return capture_->readBack(pdf); }
    // The day every listing is printed on: fixed, so that no case depends on the clock.
    static QDate day() { return QDate(2026, 3, 9); }
    // The date as the expected titles and totals spell it, built from the same fixed day().
    static QString today() { return DateText::shortDate(day()); }

    // Made fresh in init and dropped in cleanup; the listings print to it, and
    // paidTodayQueryFailurePrintsNothing checks that its file was never created.
    std::unique_ptr<PdfCapture> capture_;
    std::unique_ptr<TestDatabase> db_;
};

void tst_listings::init()
{
    capture_ = std::make_unique<PdfCapture>();
    QVERIFY(capture_->isValid());
    db_ = std::make_unique<TestDatabase>();
}

void tst_listings::cleanup()
{
    db_.reset();
    capture_.reset();
}

void tst_listings::priceListPrintsTheGridInItsOrder()
{
    // Grid rows are id, code, name and price, split on tabs; the ids 31, 17, 25 and the codes
    // 7790003, 7790001, 7790002 are both out of order, so a listing that sorted on either would
    // fail the line comparison.
    QList<QStringList> grid;
    grid << QString(QStringLiteral("31\t7790003\tGalletitas de agua\t1.5")).split(QLatin1Char('\t'));
    grid << QString(QStringLiteral("17\t7790001\tAlfajor triple\t12.5")).split(QLatin1Char('\t'));
    grid << QString(QStringLiteral("25\t7790002\tJugo\t20")).split(QLatin1Char('\t'));

    // Collects the message boxes raised while it exists; a successful print must raise none.
    MessageRecorder boxes;
    QVERIFY(PriceList(grid, day()).print());
    QVERIFY(boxes.calls().isEmpty());

    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    // Everything printed, line by line, and nothing else.
    QCOMPARE(pdf.textLines(), (QStringList{QStringLiteral("Listado Total de Articulos al día ") + today(),
                                           QStringLiteral("Codigo. Detalle Precio"),
                                           QStringLiteral("7790003 Galletitas de agua 1.5"),
                                           QStringLiteral("7790001 Alfajor triple 12.5"),
                                           QStringLiteral("7790002 Jugo 20")}));

    const PdfWord title = pdf.find(QStringLiteral("Listado Total de Articulos al día ") + today());
    QVERIFY2(!title.text.isEmpty(), qPrintable(pdf.layout()));
    // The title starts at column 9 in 14 points; headings and rows use 10 points at columns 4, 20
    // and 60.
    QVERIFY(startsAt(title.x, 9, 14));

    const PdfWord code = pdf.find(QStringLiteral("Codigo."));
    const PdfWord detail = pdf.find(QStringLiteral("Detalle"));
    const PdfWord price = pdf.find(QStringLiteral("Precio"));
    QVERIFY(startsAt(code.x, 4, 10));
    QVERIFY(startsAt(detail.x, 20, 10));
    QVERIFY(startsAt(price.x, 60, 10));
    QCOMPARE(detail.y, code.y);
    QCOMPARE(price.y, code.y);

    // The rows in the grid's order, one a line, below the headings; the id is not printed.
    const QStringList codes{QStringLiteral("7790003"), QStringLiteral("7790001"), QStringLiteral("7790002")};
    const QStringList names{QStringLiteral("Galletitas de agua"), QStringLiteral("Alfajor triple"), QStringLiteral("Jugo")};
    const QStringList prices{QStringLiteral("1.5"), QStringLiteral("12.5"), QStringLiteral("20")};
    for (int row = 0; row < 3; ++row) {
        const PdfWord c = pdf.find(codes[row]);
        const PdfWord n = pdf.find(names[row]);
        const PdfWord p = pdf.find(prices[row]);
        QVERIFY2(!c.text.isEmpty() && !n.text.isEmpty() && !p.text.isEmpty(), qPrintable(pdf.layout()));
        QVERIFY(startsAt(c.x, 4, 10));
        QVERIFY(startsAt(n.x, 20, 10));
        QVERIFY(startsAt(p.x, 60, 10));
        QCOMPARE(n.y, c.y);
        QCOMPARE(p.y, c.y);
        // Row r sits r + 2 line heights below the headings, leaving one empty line after them: row
        // 0 is at code.y + 2 lineHeight(10), and row 2 is at code.y + 4 lineHeight(10).
        QVERIFY(qAbs(c.y - (code.y + (row + 2) * lineHeight(10))) < 0.5);
    }
    for (const QString& id : {QStringLiteral("31"), QStringLiteral("17"), QStringLiteral("25")})
        QVERIFY(pdf.findAll(id).isEmpty());
    // No total line on a price list.
    QVERIFY(pdf.findAll(QStringLiteral("Total:")).isEmpty());
}

// With no rows, the listing still prints its title and headings on a single page.
void tst_listings::priceListOfAnEmptyGrid()
{
    QList<QStringList> grid;
    QVERIFY(PriceList(grid, day()).print());

    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    QCOMPARE(pdf.pages(), 1);
    QCOMPARE(pdf.textLines(), (QStringList{QStringLiteral("Listado Total de Articulos al día ") + today(),
                                           QStringLiteral("Codigo. Detalle Precio")}));
}

void tst_listings::priceListLongNamePushesPriceToNextLine()
{
    QList<QStringList> grid;
    // The name is long enough at 10 points to run past column 60, where the price would start.
    const QString longName = QStringLiteral("Caja de bombones surtidos con relleno de dulce de leche y almendras");
    grid << QString(QStringLiteral("1\t7790009\t") + longName + QStringLiteral("\t99.9")).split(QLatin1Char('\t'));
    grid << QString(QStringLiteral("2\t7790010\tChicle\t0.5")).split(QLatin1Char('\t'));
    QVERIFY(PriceList(grid, day()).print());

    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    const PdfWord code = pdf.find(QStringLiteral("7790009"));
    const PdfWord name = pdf.find(longName);
    const PdfWord price = pdf.find(QStringLiteral("99.9"));
    const PdfWord next = pdf.find(QStringLiteral("7790010"));
    QVERIFY2(!name.text.isEmpty() && !price.text.isEmpty(), qPrintable(pdf.layout()));
    // Confirms the case applies: the name's right edge lies past the price column.
    QVERIFY(name.xMax > columnX(60, 10));
    QCOMPARE(name.y, code.y);
    // The price goes to column 60 of the next line, and the next article below it.
    QVERIFY(startsAt(price.x, 60, 10));
    // The price sits one line below the code, and the next article sits two lines below it,
    // because the pushed price used up a line.
    QVERIFY(qAbs(price.y - (code.y + lineHeight(10))) < 0.5);
    QVERIFY(qAbs(next.y - (code.y + 2 * lineHeight(10))) < 0.5);
    QVERIFY(startsAt(next.x, 4, 10));
}

namespace {

// An account grid as the account screen fills it: date, three blanks and the name, quantity,
// unit price, total; six columns, the last one empty.
void fillAccountGrid(QList<QStringList>& grid)
{
    // The row totals are quantity times unit price: 2 × 12.5 = 25 and 1 × 12.5 = 12.5, which sum
    // to the 37.5 the statement test passes as the amount owed.
    grid << QString(QStringLiteral("05/03/2026\t   Alfajor triple\t2\t12.5\t25")).split(QLatin1Char('\t'));
    grid << QString(QStringLiteral("06/03/2026\t   Jugo\t1\t12.5\t12.5")).split(QLatin1Char('\t'));
}

} // namespace

void tst_listings::unpaidStatementPrintsGridAndAmountOwed()
{
    QList<QStringList> grid;
    fillAccountGrid(grid);
    // The amount owed is passed in as text, next to the grid, the customer's name and the day.
    QVERIFY(UnpaidStatement(grid, QStringLiteral("Perez, Juan"), QStringLiteral("37.5"), day()).print());

    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    QCOMPARE(pdf.textLines(),
             (QStringList{QStringLiteral("Listado Total de Articulos de Perez, Juan al día ") + today(),
                          QStringLiteral("Fecha Vta. Detalle Cant. P.Unid. Total"),
                          QStringLiteral("05/03/2026 Alfajor triple 2 12.5 25"),
                          QStringLiteral("06/03/2026 Jugo 1 12.5 12.5"),
                          QStringLiteral("Total: $ 37.5")}));

    const PdfWord title = pdf.find(QStringLiteral("Listado Total de Articulos de Perez, Juan al día ") + today());
    QVERIFY(startsAt(title.x, 9, 14));
    // Account headings go at columns 4, 20, 60, 70 and 90; findOnLine keeps the search on the
    // heading's line, so "Total" cannot match the "Total: $" line.
    const QList<QPair<QString, int>> headings{{QStringLiteral("Fecha Vta."), 4}, {QStringLiteral("Detalle"), 20},
                                              {QStringLiteral("Cant."), 60}, {QStringLiteral("P.Unid."), 70},
                                              {QStringLiteral("Total"), 90}};
    const double headingY = pdf.find(QStringLiteral("Fecha Vta.")).y;
    for (const auto& [text, column] : headings)
        QVERIFY2(startsAt(pdf.findOnLine(text, headingY).x, column, 10), qPrintable(text));

    const PdfWord date = pdf.find(QStringLiteral("05/03/2026"));
    const PdfWord name = pdf.find(QStringLiteral("Alfajor triple"));
    QVERIFY(startsAt(date.x, 4, 10));
    // The name keeps the three blanks the grid holds in front of it.
    QVERIFY(qAbs(name.x - (columnX(20, 10) + PrintedPage::textWidth(QStringLiteral("   "), 10))) < 0.5);
    // Quantity, unit price and total read back as a single word, so exactly one match must start
    // at column 60 on the date's line.
    const QList<PdfWord> row = pdf.findAll(QStringLiteral("2 12.5 25"));
    QCOMPARE(row.size(), 1);
    QVERIFY(startsAt(row.first().x, 60, 10));
    QCOMPARE(row.first().y, date.y);

    // The amount owed in 14 points after an empty line: "Total: $ 37.5" would run into the
    // right margin from column 62, so the whole line moves left and ends at the margin.
    const PdfWord total = pdf.find(QStringLiteral("Total: $ 37.5"));
    QVERIFY2(!total.text.isEmpty(), qPrintable(pdf.layout()));
    // From column 62 the 14-point total would run past the right edge, so it must start further
    // left and end within 1 point of the printable area.
    QVERIFY(total.x < columnX(62, 14));
    QVERIFY(qAbs(total.x + PrintedPage::textWidth(QStringLiteral("Total: $ 37.5"), 14) - PrintedPage::printableArea().right()) < 1);
    // More than 1.5 line heights below the last row means a blank line was left before the total.
    QVERIFY(total.y > pdf.find(QStringLiteral("06/03/2026")).y + 1.5 * lineHeight(10));
}

void tst_listings::unpaidStatementOfCustomerWhoOwesNothing()
{
    QList<QStringList> grid;
    QVERIFY(UnpaidStatement(grid, QStringLiteral("Gomez"), QStringLiteral("0"), day()).print());

    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    QCOMPARE(pdf.textLines(), (QStringList{QStringLiteral("Listado Total de Articulos de Gomez al día ") + today(),
                                           QStringLiteral("Fecha Vta. Detalle Cant. P.Unid. Total"),
                                           QStringLiteral("Total: $ 0")}));
    // "Total: $ 0" is short enough to keep column 62, unlike "Total: $ 37.5" in the test above.
    QVERIFY(startsAt(pdf.find(QStringLiteral("Total: $ 0")).x, 62, 14));
}

void tst_listings::paidTodayListsOnlyTodaysPaymentsOfTheCustomer()
{
    const QDate today = day();
    // Payment and sale dates are stored in the forms DateText gives, so the listing's match on
    // today's payment can find them.
    const QString paidToday = DateText::paymentDate(today);
    const int perez = db_->addCliente(QStringLiteral("Perez, Juan"));
    const int other = db_->addCliente(QStringLiteral("Otro"));
    const int alfajor = db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Alfajor triple"), QStringLiteral("12.50"));
    const int jugo = db_->addArticulo(QStringLiteral("7790002"), QStringLiteral("Jugo"), QStringLiteral("1.50"));
    const int chicle = db_->addArticulo(QStringLiteral("7790003"), QStringLiteral("Chicle"), QStringLiteral("0.25"));
    // Two payments today settled these two items.
    db_->addLinea(perez, alfajor, QStringLiteral("2026-03-05"), QStringLiteral("2"), paidToday);
    // A sale dated today makes the Jugo row print the day twice, as its sale date and as its
    // payment date.
    db_->addLinea(perez, jugo, DateText::saleDate(today), QStringLiteral("3"), paidToday);
    // Paid yesterday, still unpaid, and another customer's payment today: not listed.
    db_->addLinea(perez, chicle, QStringLiteral("2026-03-01"), QStringLiteral("4"), DateText::paymentDate(today.addDays(-1)));
    db_->addLinea(perez, chicle, QStringLiteral("2026-03-02"), QStringLiteral("5"));
    db_->addLinea(other, chicle, QStringLiteral("2026-03-03"), QStringLiteral("6"), paidToday);

    PaidTodayStatement statement(QString::number(perez), QStringLiteral("Perez, Juan"), day());
    QVERIFY(statement.print());
    // Only the two rows paid today by this customer count: 2 × 12.50 + 3 × 1.50 = 25 + 4.5 = 29.5.
    QCOMPARE(statement.totalpagado(), QStringLiteral("29.5"));

    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    // From here on, day names this string, not the member function day().
    const QString day = today.toString(QStringLiteral("dd/MM/yyyy"));
    QStringList lines = pdf.textLines();
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("Listado de Articulos de Perez, Juan pagados el día ") + day);
    QCOMPARE(lines[1], QStringLiteral("Fecha Vta. Fecha Pgo. Detalle Cant. P.Unid. Total"));
    // The database returns the rows in an order of its own.
    QStringList rows = lines.mid(2, 2);
    rows.sort();
    QStringList expected{QStringLiteral("05/03/2026 ") + day + QStringLiteral(" Alfajor triple 2 12.5 25"),
                         day + QLatin1Char(' ') + day + QStringLiteral(" Jugo 3 1.5 4.5")};
    expected.sort();
    QCOMPARE(rows, expected);
    QCOMPARE(lines[4], QStringLiteral("Total: $ 29.5"));

    // The payment date column takes 20, which moves the name heading to 36; the numeric columns
    // stay at 60, 70 and 90.
    const QList<QPair<QString, int>> headings{{QStringLiteral("Fecha Vta."), 4}, {QStringLiteral("Fecha Pgo."), 20},
                                              {QStringLiteral("Detalle"), 36}, {QStringLiteral("Cant."), 60},
                                              {QStringLiteral("P.Unid."), 70}, {QStringLiteral("Total"), 90}};
    const double headingY = pdf.find(QStringLiteral("Fecha Vta.")).y;
    for (const auto& [text, column] : headings)
        QVERIFY2(startsAt(pdf.findOnLine(text, headingY).x, column, 10), qPrintable(text));

    // Dates at their columns; the name one column right of its heading, without blanks in front;
    // numbers with the blank for the sign in front of them.
    const PdfWord saleDate = pdf.find(QStringLiteral("05/03/2026"));
    const PdfWord name = pdf.find(QStringLiteral("Alfajor triple"));
    QVERIFY(startsAt(saleDate.x, 4, 10));
    QCOMPARE(name.y, saleDate.y);
    // The name starts one column right of its heading, at 37, with no blanks in front.
    QVERIFY(startsAt(name.x, 37, 10));
    const double blank = PrintedPage::textWidth(QStringLiteral(" "), 10);
    const PdfWord quantity = pdf.find(QStringLiteral("2 12.5 25"));
    QCOMPARE(quantity.y, saleDate.y);
    // Each number starts one blank's width right of its column: quantity at 60, price at 70, total
    // at 90.
    QVERIFY(qAbs(quantity.x - (columnX(60, 10) + blank)) < 0.5);
    const PdfWord jugoPrice = pdf.find(QStringLiteral("1.5"));
    QVERIFY(qAbs(jugoPrice.x - (columnX(70, 10) + blank)) < 0.5);
    const PdfWord jugoTotal = pdf.find(QStringLiteral("4.5"));
    QVERIFY(qAbs(jugoTotal.x - (columnX(90, 10) + blank)) < 0.5);
    // The day's string also appears in the title and as the Jugo sale date, so only a match on the
    // Alfajor row at column 20 counts.
    bool paymentDateAtColumn20 = false;
    for (const PdfWord& word : pdf.findAll(day))
        paymentDateAtColumn20 |= word.y == saleDate.y && startsAt(word.x, 20, 10);
    QVERIFY(paymentDateAtColumn20);
    // The total on one line, ending at the right margin.
    const PdfWord total = pdf.find(QStringLiteral("Total: $ 29.5"));
    QVERIFY(qAbs(total.x + PrintedPage::textWidth(QStringLiteral("Total: $ 29.5"), 14) - PrintedPage::printableArea().right()) < 1);
}

void tst_listings::paidTodayWithNothingPaid()
{
    const int perez = db_->addCliente(QStringLiteral("Perez, Juan"));
    const int jugo = db_->addArticulo(QStringLiteral("7790002"), QStringLiteral("Jugo"), QStringLiteral("1.50"));
    // One unpaid row and one row paid yesterday: neither counts, so the total is "0" and no
    // article line is printed.
    db_->addLinea(perez, jugo, QStringLiteral("2026-03-01"), QStringLiteral("1"));
    db_->addLinea(perez, jugo, QStringLiteral("2026-03-01"), QStringLiteral("1"),
                  DateText::paymentDate(day().addDays(-1)));

    PaidTodayStatement statement(QString::number(perez), QStringLiteral("Perez, Juan"), day());
    QVERIFY(statement.print());
    QCOMPARE(statement.totalpagado(), QStringLiteral("0"));

    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    QCOMPARE(pdf.textLines(),
             (QStringList{QStringLiteral("Listado de Articulos de Perez, Juan pagados el día ") + today(),
                          QStringLiteral("Fecha Vta. Fecha Pgo. Detalle Cant. P.Unid. Total"),
                          QStringLiteral("Total: $ 0")}));
}

void tst_listings::paidTodayQueryFailurePrintsNothing()
{
    const int perez = db_->addCliente(QStringLiteral("Perez, Juan"));
    // The statement's query reads this table, so dropping it makes the query fail.
    db_->exec(QStringLiteral("DROP TABLE clientesxarticulos"));

    MessageRecorder boxes;
    PaidTodayStatement statement(QString::number(perez), QStringLiteral("Perez, Juan"), day());
    // The result of print is ignored; guard returns false for the failure, and exactly one message
    // box names the missing table.
    QVERIFY(!ErrorReport::guard([&] { statement.print(); }));
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(boxes.calls().first().text.contains(QStringLiteral("clientesxarticulos")));
    // Not even the title and the headings went to the printer.
    QVERIFY(!QFile::exists(capture_->file()));
}

namespace {

// Picks which listing a data row prints; it travels through the data table as an int.
enum class Listing { PriceList, Unpaid, PaidToday };

// Every printed word inside the printable area, and the printed words, run together, holding
// each expected text whole (its blanks aside: a text continued on the next line is broken
// between words, or between letters for a word wider than its column's room).
void verifyInsideAndWhole(const PdfReadback& pdf, const QStringList& whole, const QStringList& amounts)
{
    const QRectF area = PrintedPage::printableArea();
    QString printed;
    for (const PdfWord& word : pdf.words()) {
        // Each word must lie within the printable area, with a half-point tolerance on either
        // side.
        QVERIFY2(word.x > area.left() - 0.5, qPrintable(word.text));
        QVERIFY2(word.xMax < area.right() + 0.5, qPrintable(QStringLiteral("%1 ends at %2, past %3")
                                                                .arg(word.text).arg(word.xMax).arg(area.right())));
        printed += word.text;
    }
    // text is taken by value, so remove() does not change whole.
    for (QString text : whole)
        QVERIFY2(printed.contains(text.remove(QLatin1Char(' '))), qPrintable(text));
    // Amounts and dates are single words, never cut.
    for (const QString& amount : amounts)
        QVERIFY2(!pdf.findAll(amount).isEmpty(), qPrintable(amount + QStringLiteral(" cut:\n") + pdf.layout()));
}

} // namespace

void tst_listings::textStaysInsideTheRightMarginAndWhole_data()
{
    QTest::addColumn<int>("listing");
    QTest::addColumn<QString>("name");  // customer or article
    QTest::addColumn<QString>("amount");

    // The longest name the tables hold (255 characters), in wide letters.
    QString longName;
    // Each repeat is 21 characters; 13 repeats give 273, and left(255) keeps 12 whole repeats
    // (252) plus "WOL", so trimmed leaves all 255.
    while (longName.size() < 255)
        longName += QStringLiteral("WOLFGANG MAXIMILIANO ");
    longName = longName.left(255).trimmed();
    const QString description = QStringLiteral("Alfajor de chocolate semiamargo triple con dulce de leche repostero y "
                                               "baño de merengue italiano, caja x 12");
    QTest::newRow("longest article name") << int(Listing::PriceList) << longName << QStringLiteral("99999999.99");
    QTest::newRow("description over 87 characters") << int(Listing::PriceList) << description << QStringLiteral("12.5");
    // One 120-letter word is wider than the name column, so it can only be broken between letters.
    QTest::newRow("word wider than its column") << int(Listing::PriceList) << QString(120, QLatin1Char('M'))
                                                << QStringLiteral("1.5");
    // The widest total, at 14 points, must still end inside the right margin.
    QTest::newRow("largest total") << int(Listing::Unpaid) << QStringLiteral("Perez, Juan")
                                   << QStringLiteral("99999999999999.99");
    QTest::newRow("total of a common size") << int(Listing::Unpaid) << QStringLiteral("Perez, Juan")
                                            << QStringLiteral("47265.75");
    QTest::newRow("longest customer name in the title") << int(Listing::Unpaid) << longName << QStringLiteral("37.5");
    // Together with the quantity of 100 set below, the price 999999 gives the sum 99999900.
    QTest::newRow("paid today by a customer with a long name")
        << int(Listing::PaidToday) << QStringLiteral("Fernandez de la Torre y Valenzuela, Maria Guadalupe")
        << QStringLiteral("999999");
}

void tst_listings::textStaysInsideTheRightMarginAndWhole()
{
    QFETCH(int, listing);
    QFETCH(QString, name);
    QFETCH(QString, amount);

    QStringList whole;
    // The day is checked in every case, since it appears in every title.
    QStringList amounts{amount, today()};
    switch (Listing(listing)) {
    case Listing::PriceList: {
        QList<QStringList> grid;
        // The fields are separated by literal tab characters in the string, which split on '\t'
        // the same as the escaped form; the 13-digit code must come back uncut.
        grid << QString(QStringLiteral("1	7790001234567	") + name + QLatin1Char('	') + amount).split(QLatin1Char('\t'));
        grid << QString(QStringLiteral("2	7790002	Chicle	0.5")).split(QLatin1Char('\t'));
        QVERIFY(PriceList(grid, day()).print());
        whole = QStringList{QStringLiteral("Listado Total de Articulos al día ") + today(), name,
                            QStringLiteral("Chicle")};
        amounts.append(QStringLiteral("7790001234567"));
        break;
    }
    case Listing::Unpaid: {
        QList<QStringList> grid;
        // The amount serves as unit price, row total and amount owed, so the widest value reaches
        // every numeric column and the total line.
        grid << QString(QStringLiteral("05/03/2026	   Alfajor triple	3	") + amount + QLatin1Char('	') + amount).split(QLatin1Char('\t'));
        QVERIFY(UnpaidStatement(grid, name, amount, day()).print());
        whole = QStringList{QStringLiteral("Listado Total de Articulos de ") + name + QStringLiteral(" al día ") + today(),
                            QStringLiteral("Total: $ ") + amount};
        amounts.append(QStringLiteral("05/03/2026"));
        break;
    }
    case Listing::PaidToday: {
        const int customer = db_->addCliente(name);
        const int box = db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Caja"), amount);
        db_->addLinea(customer, box, QStringLiteral("2026-03-05"), QStringLiteral("100"),
                      DateText::paymentDate(day()));
        PaidTodayStatement statement(QString::number(customer), name, day());
        QVERIFY(statement.print());
        // 999999 × 100 = 99999900, the sum the statement must report and print.
        const QString sum = QStringLiteral("99999900");
        QCOMPARE(statement.totalpagado(), sum);
        whole = QStringList{QStringLiteral("Listado de Articulos de ") + name + QStringLiteral(" pagados el día ") + today(),
                            QStringLiteral("Total: $ ") + sum};
        amounts.append({sum, QStringLiteral("05/03/2026")});
        break;
    }
    }
    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    verifyInsideAndWhole(pdf, whole, amounts);
}

void tst_listings::storedLineBreakPrintsAsABlank()
{
    QList<QStringList> grid;
    // Line feed, carriage return with line feed, and carriage return alone must each print as one
    // blank.
    grid << QString(QStringLiteral("1	7790001	Linea1\nLinea2	1.5")).split(QLatin1Char('\t'));
    grid << QString(QStringLiteral("2	7790002	Dos\r\nlineas	2.5")).split(QLatin1Char('\t'));
    grid << QString(QStringLiteral("3	7790003	Viejo\rMac	3.5")).split(QLatin1Char('\t'));
    // A tab inside a stored name is no column break either.
    grid << QStringList{QStringLiteral("4"), QStringLiteral("7790004"), QStringLiteral("Con\ttab"), QStringLiteral("4.5")};
    QVERIFY(PriceList(grid, day()).print());

    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    // mid(2) skips the title and the headings, leaving one printed line per article.
    QCOMPARE(pdf.textLines().mid(2), (QStringList{QStringLiteral("7790001 Linea1 Linea2 1.5"),
                                                  QStringLiteral("7790002 Dos lineas 2.5"),
                                                  QStringLiteral("7790003 Viejo Mac 3.5"),
                                                  QStringLiteral("7790004 Con tab 4.5")}));
    // One blank wide, like any other blank.
    const PdfWord first = pdf.find(QStringLiteral("Linea1"));
    const PdfWord second = pdf.find(QStringLiteral("Linea2"));
    QCOMPARE(second.y, first.y);
    // The second part starts one blank's width after "Linea1" at column 20, on the same line.
    QVERIFY(qAbs(second.x - (columnX(20, 10) + PrintedPage::textWidth(QStringLiteral("Linea1 "), 10))) < 0.5);
    const PdfWord tabbed = pdf.find(QStringLiteral("tab"));
    QVERIFY(qAbs(tabbed.x - (columnX(20, 10) + PrintedPage::textWidth(QStringLiteral("Con "), 10))) < 0.5);
    // The tab inside the name does not move the price off column 60.
    QVERIFY(qAbs(pdf.find(QStringLiteral("4.5")).x - columnX(60, 10)) < 0.5);
}

void tst_listings::wideScriptsMeasuredWithTheFontThatDrawsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pastPriceColumn");
    // Ideographs print about twice as wide as a Latin letter, in a font of their own: 18 end
    // before column 60, 22 run past it.
    QTest::newRow("Chinese, short") << QString::fromUtf8("巧克力饼干巧克力饼干巧克力饼干巧克") << false;
    QTest::newRow("Chinese, past the price column") << QString::fromUtf8("巧克力饼干巧克力饼干巧克力饼干巧克力饼干巧克") << true;
    QTest::newRow("Arabic") << QString::fromUtf8("حلوى الشوكولاتة مع الحليب") << false;
    // Symbols and emoji come from a symbol font.
    QTest::newRow("emoji") << QString::fromUtf8("Alfajor \U0001F36B \u26BD\u26C4") << false;
    QTest::newRow("emoji past the price column") << QStringLiteral("Pelota ") + QString(30, QChar(0x26BD)) << true;
}

void tst_listings::wideScriptsMeasuredWithTheFontThatDrawsThem()
{
    QFETCH(QString, name);
    QFETCH(bool, pastPriceColumn);
    // Needs a Simplified Chinese family and Symbola installed; without them, the test fails with a
    // message naming the packages.
    QVERIFY2(!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()
                 && QFontDatabase::families().contains(QStringLiteral("Symbola")),
             "the fonts that draw these names are missing (packages fonts-wqy-microhei, fonts-symbola)");

    QList<QStringList> grid;
    grid << QString(QStringLiteral("1	7790001	") + name + QStringLiteral("	12.5")).split(QLatin1Char('\t'));
    QVERIFY(PriceList(grid, day()).print());

    PdfReadback pdf;
    QVERIFY(readBack(pdf));
    const PdfWord code = pdf.find(QStringLiteral("7790001"));
    const PdfWord price = pdf.find(QStringLiteral("12.5"));
    QVERIFY2(!code.text.isEmpty() && !price.text.isEmpty(), qPrintable(pdf.layout()));
    QVERIFY(startsAt(price.x, 60, 10));
    // Where the name's letters really end on the page, read back from the glyphs printed.
    double nameEnd = 0;
    for (const PdfWord& word : pdf.words()) {
        const bool onRowLine = word.page == code.page && qAbs(word.y - code.y) < 1.0;
        const bool isPrice = qAbs(word.x - price.x) < 0.5 && qAbs(word.y - price.y) < 0.5;
        if (onRowLine && !isPrice && word.x > columnX(20, 10) - 0.5)
            nameEnd = std::max(nameEnd, word.xMax);
    }
    QVERIFY2(nameEnd > columnX(20, 10), qPrintable(pdf.layout()));
    // The measured end decides the case: past column 60 exactly when the data row says so.
    QCOMPARE(nameEnd > columnX(60, 10), pastPriceColumn);
    // The price stays on the row's line exactly when the name ends before its column.
    QCOMPARE(qAbs(price.y - code.y) < 0.5, !pastPriceColumn);
    if (pastPriceColumn)
        QVERIFY(qAbs(price.y - (code.y + lineHeight(10))) < 0.5);
}

QTEST_MAIN(tst_listings)
#include "tst_listings.moc"
