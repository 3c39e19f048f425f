// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/entrycases.h"

#include "store/pago.h"
#include "accounts/saldos.h"
#include "bench/benchdata.h"
#include "bench/casecontext.h"
#include "bench/statements.h"
#include "store/articlerecords.h"
#include "db/class1.h"
#include "store/customerrecords.h"
#include "core/datetext.h"
#include "db/dberror.h"
#include "db/module1.h"
#include "core/moneysum.h"
#include "db/operacion.h"
#include "store/linepricerecords.h"
#include "store/salelinerecords.h"
#include "db/sql.h"
#include "store/salesaver.h"
#include "sales/ventas.h"
#include "toolkit/flexgrid.h"
#include "toolkit/form.h"

#include <QApplication>
#include <QChildEvent>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Items one payment settles and lines one saved sale holds; the checks compare the stored counts
// against these.
constexpr int itemsPaid = 1000;
constexpr int saleLines = 200;

// The screens' grid is found by its object name; the cases use it to count rows and to wait for
// its viewport to redraw.
FlexGrid* gridOf(QWidget* screen)
{
    return screen->findChild<FlexGrid*>(QStringLiteral("Grid1"));
}

// Turns a failed expectation into a std::runtime_error carrying the message.
void check(bool ok, const QString& what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

// Notes the moment the screen a handler hands over to starts being built: the first child placed
// on a screen other than the one being left. Screens have no Qt parent, so the whole
// application is watched for the moment.
class NextScreenWatch : public QObject {
public:
    // The filter is installed on the whole application, so every object's events pass through it
    // while the watch lives. The clock is held by reference and must outlive the watch.
    NextScreenWatch(const QWidget* leaving, const QElapsedTimer& clock) : leaving_(leaving), clock_(clock)
    {
        qApp->installEventFilter(this);
    }
    // Removing the filter on destruction keeps it from reading a clock that no longer exists.
    ~NextScreenWatch() override { qApp->removeEventFilter(this); }
    // -1 means no new screen was seen; otherwise nanoseconds become milliseconds.
    double atMs() const { return atNs_ < 0 ? -1 : static_cast<double>(atNs_) / 1e6; }

protected:
    // Only the first ChildAdded on a Form other than the one being left is recorded; later events
    // leave the time alone. Returning false lets every event go on to its target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (atNs_ < 0 && event->type() == QEvent::ChildAdded && watched != leaving_
            && qobject_cast<Form*>(watched) != nullptr)
            atNs_ = clock_.nsecsElapsed();
        return false;
    }

private:
    const QWidget* leaving_;
    const QElapsedTimer& clock_;
    qint64 atNs_ = -1;
};

// Starts a sale for the benchmark's customer, as the picker does.
std::unique_ptr<ventas> newSale(QWidget* host)
{
    // The customer is passed by id alone. Settling the grid's viewport before returning keeps the
    // first paint out of any timing.
    auto sale = std::make_unique<ventas>(Customer{QString::number(BenchData::saleCustomer), {}}, host);
    sale->show();
    Measure::settle(gridOf(sale.get())->viewport());
    return sale;
}

// Waits until the server has purged the row versions that a change and its undoing left
// behind, so that every run finds the tables alike.
void waitForPurge()
{
    // Setting the wait to 0 makes this statement wait for the purge; it needs the right to set a
    // global variable, and a refusal throws DbError.
    QSqlQuery query(Module1::conexion().db());
    if (!query.exec(QStringLiteral("SET GLOBAL innodb_max_purge_lag_wait=0")))
        throw DbError::from(query.lastError());
}

// Stands in for a scanner: the code is typed into the box and Return sent, as a scanner would end
// its input.
void scanCode(QLineEdit* text1, const QString& code)
{
    text1->setText(code);
    QTest::keyClick(text1, Qt::Key_Return);
}

} // namespace

// The first column of the first row as a number; a statement that returns no row counts as 0.
qint64 EntryCases::count(const QString& statement, const QVariantList& values) const
{
    QSqlQuery query = Sql::ejecutar(Module1::conexion().db(), statement, values);
    return query.next() ? query.value(0).toLongLong() : 0;
}

// The seeded history has no journal: every entry is a benchmark's, and goes with its run.
static void clearJournal()
{
    // The items are deleted before the entries they belong to.
    Sql::ejecutar(Module1::conexion().db(), QStringLiteral("DELETE FROM diarioitems"));
    Sql::ejecutar(Module1::conexion().db(), QStringLiteral("DELETE FROM diario"));
}

void EntryCases::undoPayments() const
{
    // Only payments dated on or after firstDayAfterHistory are reset, since every seeded date lies
    // before it; the heavy customer's items go back to unpaid.
    Sql::ejecutar(Module1::conexion().db(),
                  QStringLiteral("UPDATE clientesxarticulos SET fechapago='0000-00-00' WHERE id_cliente=? AND fechapago>=?"),
                  {BenchData::heavyCustomer, BenchData::firstDayAfterHistory()});
    clearJournal();
    waitForPurge();
}

void EntryCases::undoSales() const
{
    // Ids above BenchData::lines are taken as lines and prices a benchmark added; seeded rows
    // stay.
    Sql::ejecutar(Module1::conexion().db(), QStringLiteral("DELETE FROM clientesxarticulos WHERE id>?"),
                  {BenchData::lines});
    Sql::ejecutar(Module1::conexion().db(), QStringLiteral("DELETE FROM preciosventa WHERE id>?"), {BenchData::lines});
    clearJournal();
    waitForPurge();
}

// Held to an absolute 10 ms. plan(31, 3) gives 31 repetitions after 3 warmups, or in a quick run
// max(3, 31 / 3) | 1 = 11. Only the Return keypress and the grid's redraw are timed; setting the
// code and counting lines stay outside. The floor times the bar-code lookup alone.
CaseResult EntryCases::scan()
{
    CaseResult result{QStringLiteral("Bar code scanned on `ventas` (lookup and new line)"), 0, 0, 0,
                      CaseResult::Target{CaseResult::Target::Kind::Milliseconds, 10}, {}};
    const QString code = BenchData::codeOf(BenchData::scannedArticle);
    std::unique_ptr<ventas> sale = newSale(context_.host);
    auto* text1 = sale->findChild<QLineEdit*>(QStringLiteral("Text1"));
    FlexGrid* grid = gridOf(sale.get());
    int linesBefore = 0;
    int linesAdded = 0;
    const Measure::Medians medians = Measure::compare(
        context_.plan(31, 3),
        {[&] {
             return Measure::time([&] {
                 QTest::keyClick(text1, Qt::Key_Return);
                 Measure::settle(grid->viewport());
             });
         },
         [&] {
             // The line count is taken before each run so the next lambda can tell how many lines
             // that Return added.
             linesBefore = grid->Rows();
             text1->setText(code);
         },
         [&] { linesAdded = grid->Rows() - linesBefore; }},
        {[&] {
            return Measure::time([&] {
                // The floor's row count is kept as the case's rows and must be exactly one.
                result.rows = context_.floors.select(Statements::articleByCode(), {code}, Statements::articleByCodeColumns());
            });
        }});
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    sale.reset();
    // Both the screen and the bare lookup must have found exactly one line for the code.
    check(linesAdded == 1 && result.rows == 1, QStringLiteral("the scanned code did not add exactly one line"));
    return result;
}

// plan(9) gives 9 repetitions, or in a quick run max(3, 3) | 1 = 3. Each run pays the same 1,000
// items and is taken back afterwards, and the screen's list is reloaded so the next run starts
// from the full list.
CaseResult EntryCases::payment()
{
    CaseResult result{QStringLiteral("Payment settling 1,000 items on `saldos`"), itemsPaid, 0, 0,
                      CaseResult::Target{CaseResult::Target::Kind::TimesFloor, 2.0}, {}};
    const QString customer = QString::number(BenchData::heavyCustomer);
    const QString today = DateText::paymentDate(QDate::currentDate());

    // The amount that covers the first 1,000 items exactly, added up as the payment adds.
    QList<QVariantList> paidItems;
    // The amount is added with MoneySum from the items' own totals, in the order unpaidItems
    // returns them, so it settles the first 1,000 exactly. Each paid item keeps today and its id,
    // the values payItem binds.
    MoneySum amount;
    {
        QSqlQuery items = Sql::ejecutar(Module1::conexion().db(), Statements::unpaidItems(), {customer});
        const int total = items.record().indexOf(QStringLiteral("total"));
        const int id = items.record().indexOf(QStringLiteral("id"));
        // The loop stops early if the customer has fewer unpaid items; the seeder gives this one
        // 5,000.
        while (paidItems.size() < itemsPaid && items.next()) {
            amount.add(items.value(total).toString());
            paidItems.append({today, items.value(id)});
        }
    }
    const QString amountText = amount.text();

    auto account = std::make_unique<saldos>(Customer{customer, {}}, context_.host);
    account->show();
    FlexGrid* grid = gridOf(account.get());
    Measure::settle(grid->viewport());
    auto* ingresar = account->findChild<QLineEdit*>(QStringLiteral("ingresar"));
    // Counted once before any run; after each run the list must have shrunk by exactly 1,000.
    const int listedBefore = grid->Rows();
    qint64 paidByProgram = 0;
    int listedAfter = 0;

    // The floor: the same statements in one transaction (the items read, 1,000 marked paid), then
    // the list read again.
    const Measure::Medians medians = Measure::compare(
        context_.plan(9),
        {[&] {
             // The click and the list's redraw are timed together, since the case includes the
             // refreshed list.
             return Measure::time([&] {
                 account->Command2_Click();
                 Measure::settle(grid->viewport());
             });
         },
         [&] { ingresar->setText(amountText); },
         [&] {
             // Rows paid since firstDayAfterHistory can only be this run's, so their count is what
             // the program settled.
             listedAfter = grid->Rows();
             paidByProgram = count(
                 QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE id_cliente=? AND fechapago>=?"),
                 {BenchData::heavyCustomer, BenchData::firstDayAfterHistory()});
             // The payment is taken back and the screen reloads its list before the next run.
             undoPayments();
             account->actualizar();
             Measure::settle(grid->viewport());
         }},
        {[&] {
             // Only the first SELECT and the UPDATEs sit in the transaction; the list is read
             // again after the COMMIT, with the list's columns rather than the payment's.
             return Measure::time([&] {
                 context_.floors.begin();
                 context_.floors.select(Statements::unpaidItems(), {customer}, Statements::unpaidPaymentColumns());
                 context_.floors.changeEach(Statements::payItem(), paidItems);
                 context_.floors.commit();
                 context_.floors.select(Statements::unpaidItems(), {customer}, Statements::unpaidListColumns());
             });
         },
         {}, [&] { undoPayments(); }});
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    account.reset();
    // The screen is destroyed before the check, which tests the last run's stored count and list
    // length.
    check(paidByProgram == itemsPaid && listedAfter == listedBefore - itemsPaid,
          QStringLiteral("the payment settled ") + QString::number(paidByProgram) + QStringLiteral(" items, not 1,000"));
    result.note = QStringLiteral("floor: SELECT of the items, 1,000 UPDATEs, COMMIT, SELECT of the list again");
    return result;
}

// The program's time runs from the save click to the first child placed on another screen, the
// picker being built; the whole handler's time is kept apart and reported in the note. The floor
// is the 200 INSERTs of the lines in one transaction.
CaseResult EntryCases::saleSave()
{
    CaseResult result{QStringLiteral("Saving a sale of 200 lines on `ventas`"), saleLines, 0, 0,
                      CaseResult::Target{CaseResult::Target::Kind::TimesFloor, 2.0}, {}};
    std::unique_ptr<ventas> sale;
    qint64 stored = 0;
    double wholeHandlerMs = 0;
    std::vector<double> wholeHandler;

    QList<QVariantList> lines;
    const QString day = DateText::saleDate(QDate::currentDate());
    // Each floor line binds the customer, the article id (1 to 200), the sale's date and a
    // quantity of one.
    for (int line = 1; line <= saleLines; ++line)
        lines.append({QString::number(BenchData::saleCustomer), QString::number(line), day, QStringLiteral("1")});

    const Measure::Medians medians = Measure::compare(
        context_.plan(9),
        {[&] {
             QElapsedTimer clock;
             // The watch is made before the clock starts; it reads the clock only when a child is
             // added.
             NextScreenWatch pickerCreated(sale.get(), clock);
             clock.start();
             sale->Command2_Click();
             wholeHandler.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
             check(pickerCreated.atMs() >= 0, QStringLiteral("saving the sale did not hand over to the picker"));
             // What is returned is the time to the picker's first child, not the whole handler's
             // time.
             return pickerCreated.atMs();
         },
         [&] {
             // Every run gets a fresh sale screen holding articles 1 to 200 by their codes;
             // settling once after all the scans lets the grid finish before the count is checked.
             sale = newSale(context_.host);
             auto* text1 = sale->findChild<QLineEdit*>(QStringLiteral("Text1"));
             for (int line = 1; line <= saleLines; ++line)
                 scanCode(text1, BenchData::codeOf(line));
             Measure::settle();
             check(gridOf(sale.get())->Rows() == saleLines, QStringLiteral("the sale does not hold 200 lines"));
         },
         [&] {
             // The screen the save handed over to is taken and destroyed, then the sale screen.
             // Lines above BenchData::lines are the ones this save stored; then they are deleted.
             sale->takeNext().reset();
             sale.reset();
             stored = count(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE id>?"), {BenchData::lines});
             undoSales();
         }},
        {[&] {
             return Measure::time([&] {
                 context_.floors.begin();
                 context_.floors.changeEach(Statements::saleLine(), lines);
                 context_.floors.commit();
             });
         },
         {}, [&] { undoSales(); }});
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    check(stored == saleLines, QStringLiteral("the sale stored ") + QString::number(stored) + QStringLiteral(" lines, not 200"));
    // The median of the whole handler's times is the middle element after sorting, the upper
    // middle one when the count is even.
    std::sort(wholeHandler.begin(), wholeHandler.end());
    wholeHandlerMs = wholeHandler[wholeHandler.size() / 2];

    result.note = QStringLiteral("floor: 200 INSERTs and COMMIT; the whole handler, the picker's reopening included, took ")
                  + QString::number(wholeHandlerMs, 'f', 0) + QStringLiteral(" ms");
    return result;
}

// Held to 1.1 times a floor that is the same payment without its journal entry. The amount adds up
// the first 1,000 unpaid items' totals, so each run settles 1,000 items and writes 1,000 journal
// items.
CaseResult EntryCases::journalOnPayment()
{
    CaseResult result{QStringLiteral("Journal's share of a payment settling 1,000 items"), itemsPaid, 0, 0,
                      CaseResult::Target{CaseResult::Target::Kind::TimesFloor, 1.1}, {}};
    const QString customer = QString::number(BenchData::heavyCustomer);
    const QDate today = QDate::currentDate();
    const QString paymentDay = DateText::paymentDate(today);
    MoneySum amount;
    {
        QSqlQuery items = Sql::ejecutar(Module1::conexion().db(), Statements::unpaidItems(), {customer});
        const int total = items.record().indexOf(QStringLiteral("total"));
        for (int n = 0; n < itemsPaid && items.next(); ++n)
            amount.add(items.value(total).toString());
    }
    // The summed amount is taken once as a Money value and passed to every run.
    const Money monto = amount.total();
    // A run that was cut short may have left entries behind.
    undoPayments();
    qint64 journaled = 0;
    // The program: the payment as the account screen stores it, journal included. The floor: the
    // same payment under its operation key without the journal (lock, read, 1,000 items marked).
    const Measure::Medians medians = Measure::compare(
        context_.plan(9),
        {[&] { return Measure::time([&] { Pago::registrar(customer, monto, today, Operacion::nuevaClave()); }); }, {},
         [&] {
             // The journal is emptied after every run, so its item count is this run's alone.
             journaled = count(QStringLiteral("SELECT COUNT(*) FROM diarioitems"), {});
             undoPayments();
         }},
        {[&] {
             return Measure::time([&] {
                 // The floor takes its own operation key, locks the unpaid items, and marks the
                 // first 1,000, or fewer if fewer were found, paid on the payment date.
                 Operacion::ejecutar(Operacion::nuevaClave(), [&] {
                     const QList<ItemImpago> items = SaleLineRecords::impagosBloqueados(customer);
                     for (int n = 0; n < itemsPaid && n < items.size(); ++n)
                         SaleLineRecords::marcarPagado(items[n].id, paymentDay);
                     return QString();
                 });
             });
         },
         {}, [&] { undoPayments(); }});
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    check(journaled == itemsPaid, QStringLiteral("the journal holds ") + QString::number(journaled) + QStringLiteral(" items"));
    result.note = QStringLiteral("floor: the same payment without its journal entry");
    return result;
}

// Held to 1.1 times the same 200 lines stored without the journal. Articles 1 to 200 are sold once
// each; the sales any earlier run left behind are deleted first.
CaseResult EntryCases::journalOnSale()
{
    CaseResult result{QStringLiteral("Journal's share of a sale of 200 lines"), saleLines, 0, 0,
                      CaseResult::Target{CaseResult::Target::Kind::TimesFloor, 1.1}, {}};
    const QString customer = QString::number(BenchData::saleCustomer);
    const QDate today = QDate::currentDate();
    const QString day = DateText::saleDate(today);
    QList<SaleLine> lines;
    for (int line = 1; line <= saleLines; ++line)
        lines.append({QString::number(line), QStringLiteral("1")});
    undoSales();
    qint64 journaled = 0;
    // The program: the sale as the sale screen stores it, journal included. The floor: the same
    // lines under the operation key, their customer and articles held as the sale holds them,
    // without the journal.
    QStringList articles;
    for (const SaleLine& line : lines)
        articles << line.articulo;
    const Measure::Medians medians = Measure::compare(
        context_.plan(9),
        {[&] { return Measure::time([&] { SaleSaver::save(customer, lines, today); }); }, {},
         [&] {
             // As in the payment case, the journal holds only this run's items; each of the 200
             // lines should add one.
             journaled = count(QStringLiteral("SELECT COUNT(*) FROM diarioitems"), {});
             undoSales();
         }},
        {[&] {
             return Measure::time([&] {
                 Operacion::ejecutar(Operacion::nuevaClave(), [&] {
                     // The customer and every article are held as the sale holds them, so the
                     // floor differs from the program only by its journal.
                     CustomerRecords::holdExisting(customer);
                     ArticleRecords::holdExisting(articles);
                     QList<qint64> stored;
                     for (const SaleLine& line : lines)
                         stored << SaleLineRecords::agregarLinea(customer, line.articulo, day, line.cantidad);
                     // Each line's price, kept with it, belongs to the sale, not to its journal.
                     LinePriceRecords::keepNew(stored);
                     return QString();
                 });
             });
         },
         {}, [&] { undoSales(); }});
    result.programMs = medians.program;
    result.floorMs = medians.floor;
    check(journaled == saleLines, QStringLiteral("the journal holds ") + QString::number(journaled) + QStringLiteral(" lines"));
    result.note = QStringLiteral("floor: the same sale without its journal entry");
    return result;
}
