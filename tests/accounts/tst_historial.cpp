// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/anulacion.h"
#include "store/deshacerpago.h"
#include "accounts/historial.h"
#include "store/pago.h"
#include "db/operacion.h"
#include "core/osaccount.h"
#include "db/schema.h"
#include "db/module1.h"
#include "db/class1.h"
#include "printing/historylisting.h"
#include "reports/informes.h"
#include "store/salesaver.h"
#include "store/debtorrecords.h"
#include "store/takingsrecords.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/sheetreadback.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

namespace {

// Parses a fixed amount literal into Money and unwraps the result directly, so every literal
// passed here must be a well-formed amount.
Money pesos(const char* text)
{
    return Money::fromText(QString::fromLatin1(text)).value();
}

} // namespace

// What the journal keeps and what is read from it: a customer's history with every state an
// item or a payment can be in, and the day's takings, which never change behind the operator's
// back.
class tst_historial : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test runs against a fresh TestDatabase that has one customer and the till name
    // "Mostrador" set.
    void init();
    void cleanup();

    // Each data row gives the index of one history row and the cells the grid must show for it.
    void historyRows_data();
    void historyRows();
    void historyNarrowsToAPeriod();
    void historyPrintsAndExportsTheRowsOnView();
    void historyExportOneKindPerColumn_data();
    void historyExportOneKindPerColumn();
    void journalKeepsSalesAndPayments();
    void takingsBeforeAndAfterAnUndoOnALaterDay();
    void olderDatabaseGetsTheJournal();

private:
    // One customer's history with every state, made through the program's own operations.
    void makeHistory();
    // Opens the history of the test customer and waits until its grid is filled.
    std::unique_ptr<historial> abrirHistorial();
    // Sells one unit of a new article to the test customer and returns the new line's id; without
    // a payment date the line is left at the all-zero date.
    int sell(const QString& code, const QString& price, const QString& fecha, const QString& fechapago = u"0000-00-00"_s);
    // Opens the reports screen on the takings of one day.
    std::unique_ptr<informes> cajaDel(const QDate& dia);

    std::unique_ptr<TestDatabase> db;
    int cliente = 0;
    QString quien;
};

void tst_historial::init()
{
    db = std::make_unique<TestDatabase>();
    db->setSetting(u"caja/nombre"_s, u"Mostrador"_s);
    cliente = db->addCliente(u"Garcia Ana"_s);
    // The history and the exports show this text as who did an annulment or an undo: the till name
    // set above, then the OS account, so it is built at run time rather than written into the
    // expected cells.
    quien = u"Caja Mostrador, "_s + OsAccount::name();
}

void tst_historial::cleanup()
{
    // Drops the database so no rows from one test reach the next.
    db.reset();
}

int tst_historial::sell(const QString& code, const QString& price, const QString& fecha, const QString& fechapago)
{
    const int articulo = db->addArticulo(code, u"Art "_s + code, price);
    return db->addLinea(cliente, articulo, fecha, u"1"_s, fechapago);
}

// Each step below is checked as it happens, so a wrong outcome fails here and not later in the row
// comparisons.
void tst_historial::makeHistory()
{
    const QString id = QString::number(cliente);
    // Paid before the journal was kept.
    sell(u"D"_s, u"7"_s, u"2026-02-19"_s, u"2026-02-20"_s);
    // The 25 pays for the 20 of B and gives 5 back.
    sell(u"B"_s, u"20"_s, u"2026-03-01"_s);
    // Only B is unpaid at this point, so the payment settles B alone.
    QCOMPARE(Pago::registrar(id, pesos("25"), QDate(2026, 3, 2)).text(), u"5"_s);
    // The line id is kept so that C alone is annulled, with a fresh operation key.
    const int c = sell(u"C"_s, u"5"_s, u"2026-03-03"_s);
    QCOMPARE(Anulacion::anular(id, {c}, u"escaneado dos veces"_s, QDate(2026, 3, 4), Operacion::nuevaClave()).desenlace,
             Anulacion::Desenlace::Anulado);
    // E is paid exactly, so the change is 0. The undo reopens E, which is why E reads "Impago" in
    // the history.
    sell(u"E"_s, u"9"_s, u"2026-03-05"_s);
    QCOMPARE(Pago::registrar(id, pesos("9"), QDate(2026, 3, 6)).text(), u"0"_s);
    // The latest 'pago' journal row is the 9 paid on 6 March, which is the payment to undo.
    const qint64 pago = db->value(u"SELECT MAX(id) FROM diario WHERE tipo='pago'"_s).toLongLong();
    QCOMPARE(DeshacerPago::deshacer(pago, u"cuenta equivocada"_s, QDate(2026, 3, 7), Operacion::nuevaClave()).desenlace,
             DeshacerPago::Desenlace::Deshecho);
    // A is left unpaid. In all there are five items and five journal entries, the ten rows of
    // historyRows.
    sell(u"A"_s, u"12.5"_s, u"2026-03-08"_s);
}

std::unique_ptr<historial> tst_historial::abrirHistorial()
{
    auto screen = std::make_unique<historial>(Customer{QString::number(cliente), u"Garcia Ana"_s});
    // A screen that fails to become active only gives a warning, so the control lookups that
    // follow report the failure.
    if (!showActive(*screen))
        qWarning("the history did not become active");
    // Lets pending events run so the grid is filled before the test reads it.
    settle();
    return screen;
}

// The rows are in date order, with items and journal entries mixed: each item comes just before
// the entry of the day after it.
void tst_historial::historyRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");  // a cell "WHO" stands for the till and the account

    QTest::newRow("item paid before the journal")
        << 0 << QStringList{"19/02/2026", "   Art D", "1", "7", "7", "Pagado el 20/02/2026"};
    QTest::newRow("payment before the journal")
        << 1 << QStringList{"20/02/2026", "Pago: 1 artículo", "", "", "7", "Anterior al registro"};
    QTest::newRow("item paid") << 2 << QStringList{"01/03/2026", "   Art B", "1", "20", "20", "Pagado el 02/03/2026"};
    QTest::newRow("payment with its change") << 3 << QStringList{"02/03/2026", "Pago: 1 artículo", "", "", "20", "Vuelto $ 5"};
    QTest::newRow("item annulled") << 4 << QStringList{"03/03/2026", "   Art C", "1", "5", "5", "Anulado el 04/03/2026"};
    QTest::newRow("annulment with its reason")
        << 5 << QStringList{"04/03/2026", "Anulación de 1 artículo: escaneado dos veces", "", "", "-5", "WHO"};
    QTest::newRow("item whose payment was undone") << 6 << QStringList{"05/03/2026", "   Art E", "1", "9", "9", "Impago"};
    QTest::newRow("payment undone")
        << 7 << QStringList{"06/03/2026", "Pago: 1 artículo", "", "", "9", "Vuelto $ 0, deshecho el 07/03/2026"};
    QTest::newRow("undo with its reason")
        << 8 << QStringList{"07/03/2026", "Pago del 06/03/2026 deshecho: cuenta equivocada", "", "", "-9", "WHO"};
    QTest::newRow("item unpaid") << 9 << QStringList{"08/03/2026", "   Art A", "1", "12.5", "12.5", "Impago"};
}

void tst_historial::historyRows()
{
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    makeHistory();
    // The placeholder is replaced before the comparison because quien depends on the OS account.
    cells.replaceInStrings(u"WHO"_s, quien);
    auto screen = abrirHistorial();
    const FlexGrid* grid = control<FlexGrid>(screen.get(), "Grid1");
    // Ten rows: items D, B, C, E and A, plus the payment from before the journal, the two
    // journaled payments, the annulment and the undo.
    QCOMPARE(grid->Rows(), 10);
    QCOMPARE(rowTexts(grid, row), cells);
    // The period opens on the whole history.
    QCOMPARE(control<QDateEdit>(screen.get(), "desde")->date(), QDate(2026, 2, 19));
    QCOMPARE(control<QDateEdit>(screen.get(), "hasta")->date(), QDate::currentDate());
}

void tst_historial::historyNarrowsToAPeriod()
{
    makeHistory();
    auto screen = abrirHistorial();
    // The period 4 to 6 March keeps the annulment, E's sale and the payment that was later undone.
    control<QDateEdit>(screen.get(), "desde")->setDate(QDate(2026, 3, 4));
    control<QDateEdit>(screen.get(), "hasta")->setDate(QDate(2026, 3, 6));
    QCOMPARE(columnTexts(control<FlexGrid>(screen.get(), "Grid1"), 0),
             QStringList({u"04/03/2026"_s, u"05/03/2026"_s, u"06/03/2026"_s}));
    // A 'desde' of 9 March comes after every row, since A's sale of 8 March is the last, so the
    // grid is empty.
    control<QDateEdit>(screen.get(), "desde")->setDate(QDate(2026, 3, 9));
    QCOMPARE(control<FlexGrid>(screen.get(), "Grid1")->Rows(), 0);
}

void tst_historial::historyPrintsAndExportsTheRowsOnView()
{
    makeHistory();
    auto screen = abrirHistorial();
    control<QDateEdit>(screen.get(), "desde")->setDate(QDate(2026, 3, 6));
    control<QDateEdit>(screen.get(), "hasta")->setDate(QDate(2026, 3, 7));

    // The printout is built from the rows now on view, so it holds only the two rows of 6 and 7
    // March.
    const PrintDocument document =
        HistoryListing(screen->enVista(), u"Garcia Ana"_s, QDate(2026, 3, 6), QDate(2026, 3, 7)).document();
    QStringList printed;
    // Each print operation is flattened into its item texts joined by '|'. Operations with no
    // items are skipped so that only text lines are compared.
    for (const PrintDocument::Operation& operation : document.operations()) {
        QStringList line;
        for (const PrintItem& item : operation.items)
            line << item.text;
        if (!line.isEmpty())
            printed << line.join(u'|');
    }
    QCOMPARE(printed, QStringList({u"Historial de Garcia Ana del 06/03/2026 al 07/03/2026"_s,
                                   u"Fecha|Detalle|Cant.|Px Un|Total|Estado"_s,
                                   u"06/03/2026|Pago: 1 artículo|||9|Vuelto $ 0, deshecho el 07/03/2026"_s,
                                   u"07/03/2026|Pago del 06/03/2026 deshecho: cuenta equivocada|||-9|"_s + quien}));

    // The CSV export of the same view goes to a temporary folder that is removed when the test
    // ends.
    QTemporaryDir home;
    const QString path = home.filePath(u"historial.csv"_s);
    QVERIFY(screen->exportTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must begin with the UTF-8 byte order mark. mid(3) drops it before the text is
    // decoded and split on CRLF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // In the CSV each amount goes in the column of its kind: the payment's 9 under Pagado and its
    // 0 under Vuelto, and the undo's 9 under Pago deshecho.
    QCOMPARE(lines, QStringList({u"Fecha;Tipo;Detalle;Cant.;Px Un;Importe;Pagado;Vuelto;Anulado;Pago deshecho;Estado"_s,
                                 u"06/03/2026;Pago;Pago: 1 artículo;;;;9;0;;;Deshecho el 07/03/2026"_s,
                                 u"07/03/2026;Pago deshecho;Pago del 06/03/2026 deshecho: cuenta equivocada;;;;;;;9;"_s
                                     + quien}));
}

void tst_historial::historyExportOneKindPerColumn_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("workbook") << u"historial.xlsx"_s;
    QTest::newRow("CSV") << u"historial.csv"_s;
}

// The whole history as a Spanish office reads it back: each row's kind in a column, every amount
// a number to the cent in the column of its kind, the change a number, and the columns' sums
// giving what the customer owes.
void tst_historial::historyExportOneKindPerColumn()
{
    QFETCH(QString, file);
    makeHistory();
    const QString id = QString::number(cliente);
    // F, G and H are added on the day of A. H is sold at a quantity of 0.5 of 1.10, so its line
    // comes to 0.55.
    sell(u"F"_s, u"1.50"_s, u"2026-03-08"_s);
    sell(u"G"_s, u"0.20"_s, u"2026-03-08"_s);
    db->addLinea(cliente, db->addArticulo(u"H"_s, u"Art H"_s, u"1.10"_s), u"2026-03-08"_s, u"0.5"_s);
    // The item reopened by the undone payment and the new ones, 9 + 12.50 + 1.50 + 0.20 + 0.55,
    // paid with 25.10.
    QCOMPARE(Pago::registrar(id, pesos("25.10"), QDate(2026, 3, 9)).text(), u"1.35"_s);
    // E2 is sold after the payment, so it stays unpaid and is the only thing owed.
    sell(u"E2"_s, u"9"_s, u"2026-03-10"_s);
    auto screen = abrirHistorial();
    QTemporaryDir home;
    const QString path = home.filePath(file);
    QVERIFY(screen->exportTo(path));

    // Each cell comes back with its type as a prefix: "s:" for text, "n:" for number and "d:" for
    // date. An empty cell comes back as an empty string.
    const QList<QStringList> rows = SheetReadBack::rows(path);
    QCOMPARE(rows.value(0), QStringList({u"s:Fecha"_s, u"s:Tipo"_s, u"s:Detalle"_s, u"s:Cant."_s, u"s:Px Un"_s, u"s:Importe"_s,
                                         u"s:Pagado"_s, u"s:Vuelto"_s, u"s:Anulado"_s, u"s:Pago deshecho"_s, u"s:Estado"_s}));
    // Finds the first row whose Detalle column, index 2, matches. When none matches it returns an
    // empty list, so the comparison fails instead of crashing.
    const auto rowOf = [&](const QString& detalle) {
        for (const QStringList& row : rows) {
            if (row.value(2) == u"s:"_s + detalle)
                return row;
        }
        return QStringList();
    };
    // The date is a real date cell. Quantity, unit price and amount are numbers, and the paid,
    // change, annulled and undone columns stay empty.
    QCOMPARE(rowOf(u"Art F"_s), QStringList({u"d:2026-03-08"_s, u"s:Artículo"_s, u"s:Art F"_s, u"n:1"_s, u"n:1.5"_s, u"n:1.5"_s,
                                             QString(), QString(), QString(), QString(), u"s:Pagado el 09/03/2026"_s}));
    QCOMPARE(rowOf(u"Art G"_s).mid(3, 3), QStringList({u"n:1"_s, u"n:0.2"_s, u"n:0.2"_s}));
    QCOMPARE(rowOf(u"Art H"_s).mid(3, 3), QStringList({u"n:0.5"_s, u"n:1.1"_s, u"n:0.55"_s}));
    // Pagado holds the 23.75 the payment settled, not the 25.10 handed over; the 1.35 goes under
    // Vuelto.
    QCOMPARE(rowOf(u"Pago: 5 artículos"_s), QStringList({u"d:2026-03-09"_s, u"s:Pago"_s, u"s:Pago: 5 artículos"_s, QString(),
                                                         QString(), QString(), u"n:23.75"_s, u"n:1.35"_s, QString(),
                                                         QString(), QString()}));
    // The annulled 5 sits under Anulado, index 8, and not under Importe. The last cell names who
    // did it.
    QCOMPARE(rowOf(u"Anulación de 1 artículo: escaneado dos veces"_s).mid(1, 10),
             QStringList({u"s:Anulación"_s, u"s:Anulación de 1 artículo: escaneado dos veces"_s, QString(), QString(),
                          QString(), QString(), QString(), u"n:5"_s, QString(), u"s:"_s + quien}));
    // Three rows read "Pago: 1 artículo". rowOf returns the first one, the payment of 20 February,
    // which has 7 paid and no change.
    QCOMPARE(rowOf(u"Pago: 1 artículo"_s).mid(6, 2), QStringList({u"n:7"_s, QString()}));  // before the journal

    // Sold 7 + 20 + 5 + 9 + 12.50 + 1.50 + 0.20 + 0.55 + 9; paid 7 + 20 + 9 + 23.75 with 5 + 0 + 1.35
    // back; 5 annulled; 9 given back by the undone payment.
    QStringList notNumbers;
    // Any cell in a summed column that is not a number is collected into notNumbers.
    const auto sum = [&](int column) { return SheetReadBack::columnSumInCents(rows, column, &notNumbers); };
    // Importe: 7 + 20 + 5 + 9 + 12.50 + 1.50 + 0.20 + 0.55 + 9 = 64.75.
    QCOMPARE(sum(5), 6475);
    // Pagado: 7 + 20 + 9 + 23.75 = 59.75.
    QCOMPARE(sum(6), 5975);
    // Vuelto: 5 + 0 + 1.35 = 6.35.
    QCOMPARE(sum(7), 635);
    QCOMPARE(sum(8), 500);
    QCOMPARE(sum(9), 900);
    QVERIFY2(notNumbers.isEmpty(), qPrintable(notNumbers.join(u'|')));
    // What is owed, as the debtors' list shows it: the last item.
    const ListaDeudores deudores = DebtorRecords::deudores();
    QCOMPARE(deudores.total, u"9"_s);
    // 6475 - 5975 - 500 + 900 = 900, the same 9 the debtors' list gives. Vuelto is left out
    // because Pagado already holds only what was settled.
    QCOMPARE(sum(5) - sum(6) - sum(8) + sum(9), 900);
}

void tst_historial::journalKeepsSalesAndPayments()
{
    const int cafe = db->addArticulo(u"1"_s, u"Café"_s, u"2.5"_s);
    const int te = db->addArticulo(u"2"_s, u"Té"_s, u"1.25"_s);
    const QString id = QString::number(cliente);
    // Two coffees at 2.50 and one tea at 1.25 make a sale of 6.25.
    QCOMPARE(SaleSaver::save(id, {{QString::number(cafe), u"2"_s}, {QString::number(te), u"1"_s}}, QDate(2026, 3, 7)),
             SaleSaver::Guardada::Ahora);
    // A payment that settles nothing changes nothing and is not journaled; one that does is.
    QCOMPARE(Pago::registrar(id, pesos("1"), QDate(2026, 3, 7)).text(), u"1"_s);
    // The 10 covers both items, 6.25, and gives back 3.75.
    QCOMPARE(Pago::registrar(id, pesos("10"), QDate(2026, 3, 8)).text(), u"3.75"_s);

    // Trailing zeros and then a trailing dot are trimmed from importe, so 6.25 compares as "6.25"
    // and 5.00 as "5". The last column is 1 when the row was written within the last minute.
    const QList<QStringList> entries =
        db->rows(u"SELECT tipo,id_cliente,CAST(dia AS CHAR),TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM importe)),"
                 "CAST(vuelto AS CHAR),caja,usuario,hecho>=NOW()-INTERVAL 1 MINUTE FROM diario ORDER BY id"_s);
    // Two entries only, because the payment of 1 wrote nothing.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0], QStringList({u"venta"_s, id, u"2026-03-07"_s, u"6.25"_s, u"0.00"_s, u"Mostrador"_s, OsAccount::name(), u"1"_s}));
    QCOMPARE(entries[1], QStringList({u"pago"_s, id, u"2026-03-08"_s, u"6.25"_s, u"3.75"_s, u"Mostrador"_s, OsAccount::name(), u"1"_s}));
    // Each with the items it touched and what each came to.
    const QString items = u"SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM diarioitems.importe)) FROM diarioitems JOIN diario ON diario.id=id_diario "
                          "WHERE diario.tipo=? ORDER BY id_item"_s;
    QCOMPARE(db->rows(items, {u"venta"_s}), QList<QStringList>({{u"5"_s}, {u"1.25"_s}}));
    QCOMPARE(db->rows(items, {u"pago"_s}), QList<QStringList>({{u"5"_s}, {u"1.25"_s}}));
}

std::unique_ptr<informes> tst_historial::cajaDel(const QDate& dia)
{
    // Presses Command2 before the date is set, then lets events run so the grid shows that day.
    auto screen = std::make_unique<informes>();
    if (!showActive(*screen))
        qWarning("the reports did not become active");
    press(screen.get(), "Command2");
    control<QDateEdit>(screen.get(), "fecha")->setDate(dia);
    settle();
    return screen;
}

void tst_historial::takingsBeforeAndAfterAnUndoOnALaterDay()
{
    // MessageRecorder stands in for any message box the screens raise, so the test does not block.
    MessageRecorder boxes;
    const QString id = QString::number(cliente);
    const int munoz = db->addCliente(u"Muñoz Luis"_s);
    // A day before the journal: read from the items, as always.
    const int viejo = db->addArticulo(u"V"_s, u"Viejo"_s, u"4"_s);
    // Two units at 4, with the payment date written straight onto the line: 8 taken on 7 March
    // with no journal entry.
    db->addLinea(munoz, viejo, u"2026-03-06"_s, u"2"_s, u"2026-03-07"_s);
    sell(u"B"_s, u"30"_s, u"2026-03-06"_s);
    sell(u"C"_s, u"10"_s, u"2026-03-06"_s);
    // B and C come to 40, so the 50 gives back 10.
    QCOMPARE(Pago::registrar(id, pesos("50"), QDate(2026, 3, 7)).text(), u"10"_s);
    // That payment is the only 'pago' row in the journal.
    const qint64 pago = db->value(u"SELECT id FROM diario WHERE tipo='pago'"_s).toLongLong();

    {
        auto screen = cajaDel(QDate(2026, 3, 7));
        // Garcia's two journaled items and Muñoz's one line. The third column counts lines, so
        // Muñoz's quantity of 2 shows as 1. The total is 40 + 8.
        QCOMPARE(gridTexts(control<FlexGrid>(screen.get(), "Grid1")),
                 QList<QStringList>({{u"Garcia Ana"_s, u"Docentes"_s, u"2"_s, u"40"_s, QString(), QString()},
                                     {u"Muñoz Luis"_s, u"Docentes"_s, u"1"_s, u"8"_s, QString(), QString()}}));
        QCOMPARE(control<QLineEdit>(screen.get(), "total")->text(), u"48"_s);
    }

    // A price changed since does not change the day's takings of the journal.
    db->exec(u"UPDATE articulos SET preciovta=35 WHERE codigo='B'"_s);
    // Undone the day after, and one item annulled that day.
    QCOMPARE(DeshacerPago::deshacer(pago, u"cuenta equivocada"_s, QDate(2026, 3, 8), Operacion::nuevaClave()).desenlace,
             DeshacerPago::Desenlace::Deshecho);
    const int chicle = sell(u"Ch"_s, u"2"_s, u"2026-03-08"_s);
    QCOMPARE(Anulacion::anular(id, {chicle}, u"escaneado dos veces"_s, QDate(2026, 3, 8), Operacion::nuevaClave()).desenlace,
             Anulacion::Desenlace::Anulado);

    {
        // On 7 March the takings still show 40 and 8, even with the new price and the undo made
        // the day after.
        auto screen = cajaDel(QDate(2026, 3, 7));
        QCOMPARE(columnTexts(control<FlexGrid>(screen.get(), "Grid1"), 3), QStringList({u"40"_s, u"8"_s}));
        QCOMPARE(control<QLineEdit>(screen.get(), "total")->text(), u"48"_s);
    }
    // On 8 March the undo shows as a negative row for the same two items and 40.
    auto screen = cajaDel(QDate(2026, 3, 8));
    QCOMPARE(gridTexts(control<FlexGrid>(screen.get(), "Grid1")),
             QList<QStringList>({{u"Garcia Ana (pago deshecho)"_s, u"Docentes"_s, u"-2"_s, u"-40"_s, QString(), QString()}}));
    QCOMPARE(control<QLineEdit>(screen.get(), "total")->text(), u"-40"_s);
    // The annulled line is not among the day's sales, and shows apart.
    QCOMPARE(control<QLabel>(screen.get(), "Label9")->text(), u"Ventas del día: 0 líneas, $ 0"_s);
    QCOMPARE(control<QLabel>(screen.get(), "Label10")->text(), u"Anulado en el día: 1 línea, $ 2"_s);
    // The takings sheet built from the screen's caja has one row, the undo, and its last totals
    // line is the one for what was annulled.
    const SheetTable sheet = TakingsRecords::sheet(screen->caja());
    QCOMPARE(sheet.rows.size(), 1);
    QCOMPARE(sheet.totals.last().concepto, u"Anulado en el día"_s);
    QCOMPARE(sheet.totals.last().cantidad, u"1"_s);
    QCOMPARE(sheet.totals.last().importe, u"2"_s);
}

void tst_historial::olderDatabaseGetsTheJournal()
{
    // All three journal tables are dropped to stand for a database made before the journal was
    // kept.
    db->exec(u"DROP TABLE diario, diarioitems, anulados"_s);
    // prepararBase returns an empty string when it has nothing to report, and it creates the three
    // tables again.
    QCOMPARE(Schema::prepararBase(Module1::conexion().db()), QString());
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                       "AND TABLE_NAME IN ('diario','diarioitems','anulados')"_s),
             u"3"_s);
    // And it works at once.
    sell(u"B"_s, u"30"_s, u"2026-03-06"_s);
    // The payment right after that is exact, so the change is 0, and it is journaled in the new
    // table.
    QCOMPARE(Pago::registrar(QString::number(cliente), pesos("30"), QDate(2026, 3, 7)).text(), u"0"_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM diario"_s), u"1"_s);
}

QTEST_MAIN(tst_historial)
#include "tst_historial.moc"
