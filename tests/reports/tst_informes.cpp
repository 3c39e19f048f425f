// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "db/class1.h"
#include "exchange/csvtext.h"
#include "core/datetext.h"
#include "core/money.h"
#include "core/numericlocale.h"
#include "store/debtorrecords.h"
#include "exchange/exportplace.h"
#include "db/module1.h"
#include "db/schema.h"
#include "store/takingsrecords.h"
#include "reports/informes.h"
#include "shell/inicio.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/pdfcapture.h"
#include "tests/support/screendriver.h"
#include "tests/support/sheetreadback.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"
#include "toolkit/qttexts.h"
#include "toolkit/twips.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <functional>
#include <memory>

using namespace ScreenDriver;

// The reports, against a real database: the debtors and the day's takings checked against
// totals worked out by hand and against the account screen, the CSV read back, and the screen
// driven as the operator drives it.
class tst_informes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls initTestCase once before the first case, then init before and cleanup after
    // every case, so each case gets its own database, message recorder and empty home folder.
    void initTestCase();
    void init();
    void cleanup();

    // Report contents checked directly against the records classes, with no screen open.
    void debtorsByGroupWithHandTotals();
    void debtorsOfOneGroup();
    void amountsAgreeWithTheAccountScreen_data();
    void amountsAgreeWithTheAccountScreen();
    void takingsOfADay();

    // Export format: single fields and cells first, then whole files read back the way a
    // spreadsheet reads them.
    void csvField_data();
    void csvField();
    void csvCell_data();
    void csvCell();
    void csvWrittenAndReadBack();
    void csvReadAsASpanishSpreadsheet();
    void workbookHoldsNumbersDatesAndTexts_data();
    void workbookHoldsNumbersDatesAndTexts();
    void exportsAddUpAsTheScreen_data();
    void exportsAddUpAsTheScreen();
    void workbookRightUnderADecimalComma();
    void exportPlace_data();
    void exportPlace();
    void missingIndexesAreAdded();

    // Cases that drive the screens with the mouse and keyboard, open dialogs and print.
    void menuButtonOpensTheReports();
    void groupFilter();
    void takingsOnScreenFollowTheDay();
    void escDoesNotClose();
    void exportDialogProposesTheFileAndEnterSavesIt_data();
    void exportDialogProposesTheFileAndEnterSavesIt();
    void printsTheDebtorsWithSubtotals();
    void printsTheTakings();
    void exportThatCannotBeWrittenIsReported();
    void exportDialogAndItsQuestionSpeakSpanish();
    void printedRowsStayOnOneLine_data();
    void printedRowsStayOnOneLine();

private:
    // Two groups; paid and unpaid items, an item of a deleted article, a customer who owes
    // nothing and one whose items cost nothing.
    void seedTwoGroups();
    // Amounts in cents that a decimal comma would spoil: prices of 1.50 and 0.20, and both the
    // debts and the takings of 2026-03-09 coming to 14.75.
    void seedCents();
    // Runs the check on the next modal window that comes up, within a few seconds; the window
    // is closed if the check never ran, so that a failing case does not hang.
    void onNextModal(std::function<void(QWidget*)> check);
    // Shows a new reports screen and processes pending events before returning it. If the screen
    // never becomes the active window, qFatal ends the whole run, because no later key or button
    // press would reach it.
    std::unique_ptr<informes> openReports();

    // Created in init and reset in cleanup, so one case's seeded rows never reach the next case.
    std::unique_ptr<TestDatabase> db;
    // Records the message boxes the code under test shows. Cases expect either no calls, or
    // exactly one call with a given text.
    std::unique_ptr<MessageRecorder> boxes;
    // Stands in for HOME during every case, so proposed export paths and files written by the
    // screen land here. It lives as long as the test object, and cleanup only empties it.
    QTemporaryDir home;
    // The HOME value from before the case, put back in cleanup.
    QByteArray savedHome;
    // Set by the poll in onNextModal once it has run its check on a modal window, and cleared in
    // init. Cases read it to know the window really came up.
    bool modalSeen = false;
    // The poll that onNextModal queues on a timer. It is a member so every queued timer calls
    // whatever it holds at that moment, which lets cleanup turn a pending poll into a no-op.
    std::function<void()> poll_;

    // Ids of three of the customers seedTwoGroups makes. Cases compare them with the code column
    // of reports and exports.
    int perez = 0, alvarez = 0, gomez = 0;
    const QString impago = QStringLiteral("0000-00-00");
};

// If this check fails, Qt Test runs none of the cases, since every amount below is compared as
// text with a decimal point.
void tst_informes::initTestCase()
{
    // The suite runs under a Spanish locale: Qt took it for the C library at start, and the
    // start-up of the test programs, as the program's own, set the numbers back to "C".
    QVERIFY(NumericLocale::isPlain());
}

void tst_informes::init()
{
    // A fresh test database per case. Cases that seed nothing start with no customers, articles or
    // items.
    db = std::make_unique<TestDatabase>();
    boxes = std::make_unique<MessageRecorder>();
    // HOME is swapped for the temporary folder, so QDir::homePath() and ExportPlace resolve inside
    // it. exportPlace compares its result with home.filePath(...).
    savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    // A poll left over from an earlier case must not count as a window seen in this one.
    modalSeen = false;
}

void tst_informes::cleanup()
{
    // A poll still waiting for a window finds nothing to do.
    poll_ = [] {};
    // Recorder first, then database, with HOME restored only after both are gone.
    boxes.reset();
    db.reset();
    qputenv("HOME", savedHome);
    // removeRecursively deletes the folder itself, so mkpath makes it again for the next case to
    // use as HOME.
    QDir(home.path()).removeRecursively();
    QDir().mkpath(home.path());
}

// Hand totals: Perez owes 12.50 + 2 x 7.25 = 27 over 2 items, oldest 2026-02-27. Alvarez owes 15 x
// 0.20 = 3. Gomez owes 0.10 + 0.20 = 0.3. That makes 30 for Docentes and 30.3 overall. Diaz has
// only a paid item, Solo only a deleted article, and Libre owes 3 x 0 = 0, so none of them is a
// debtor.
void tst_informes::seedTwoGroups()
{
    const int pan = db->addArticulo(QStringLiteral("1"), QStringLiteral("Pan"), QStringLiteral("12.50"));
    const int jugo = db->addArticulo(QStringLiteral("2"), QStringLiteral("Jugo"), QStringLiteral("7.25"));
    const int borrado = db->addArticulo(QStringLiteral("3"), QStringLiteral("Borrado"), QStringLiteral("50"));
    const int chicle = db->addArticulo(QStringLiteral("4"), QStringLiteral("Chicle"), QStringLiteral("0.10"));
    const int caramelo = db->addArticulo(QStringLiteral("5"), QStringLiteral("Caramelo"), QStringLiteral("0.20"));
    const int gratis = db->addArticulo(QStringLiteral("6"), QStringLiteral("Gratis"), QStringLiteral("0"));

    // The fifth argument of addLinea is the payment date. Lines without it are left unpaid.
    perez = db->addCliente(QStringLiteral("Perez Ana"), QStringLiteral("4001"), QStringLiteral("Docentes"));
    db->addLinea(perez, pan, QStringLiteral("2026-03-02"), QStringLiteral("1"));
    db->addLinea(perez, jugo, QStringLiteral("2026-02-27"), QStringLiteral("2"));
    // Paid, with the date written without leading zeros. The 8 x 12.50 = 100 drops out of Perez's
    // debt.
    db->addLinea(perez, pan, QStringLiteral("2026-01-10"), QStringLiteral("8"), QStringLiteral("2026-1-20"));

    alvarez = db->addCliente(QStringLiteral("Alvarez Juan"), QStringLiteral("4002"), QStringLiteral("Docentes"));
    // The deleted article's item is neither counted nor owed, and not the oldest either.
    db->addLinea(alvarez, borrado, QStringLiteral("2025-12-01"), QStringLiteral("1"));
    // 15 x 0.20 = 3, which is all of Alvarez's debt, since the deleted article's line does not
    // count.
    db->addLinea(alvarez, caramelo, QStringLiteral("2026-03-05"), QStringLiteral("15"));

    gomez = db->addCliente(QStringLiteral("Gomez Luis"), QStringLiteral("4003"), QStringLiteral("Alumnos"));
    db->addLinea(gomez, chicle, QStringLiteral("2026-03-01"), QStringLiteral("1"));
    db->addLinea(gomez, caramelo, QStringLiteral("2026-03-01"), QStringLiteral("1"));

    const int diaz = db->addCliente(QStringLiteral("Diaz Rosa"), QStringLiteral("4004"), QStringLiteral("Alumnos"));
    // Diaz's only item is paid, so Diaz appears in no debtor list.
    db->addLinea(diaz, pan, QStringLiteral("2026-03-01"), QStringLiteral("1"), QStringLiteral("2026-3-1"));
    const int solo = db->addCliente(QStringLiteral("Solo Borrado"), QStringLiteral("4005"), QStringLiteral("Alumnos"));
    // The only item of Solo points at the article deleted at the end, so Solo owes nothing the
    // report can price.
    db->addLinea(solo, borrado, QStringLiteral("2026-03-01"), QStringLiteral("1"));
    const int libre = db->addCliente(QStringLiteral("Libre Gratis"), QStringLiteral("4006"), QStringLiteral("Otros"));
    // Three units at price 0 make a debt of 0. The listing leaves such a customer out, and with it
    // the group Otros.
    db->addLinea(libre, gratis, QStringLiteral("2026-03-01"), QStringLiteral("3"));
    // A customer with no items gives the group Celadores a place in DebtorRecords::grupos() but no
    // debtor.
    db->addCliente(QStringLiteral("Nuevo Sin Compras"), QStringLiteral("4007"), QStringLiteral("Celadores"));

    // The article is deleted after its lines were written, leaving items whose article no longer
    // exists.
    db->exec(QStringLiteral("DELETE FROM articulos WHERE id=?"), {borrado});
}

void tst_informes::debtorsByGroupWithHandTotals()
{
    seedTwoGroups();
    const ListaDeudores lista = DebtorRecords::deudores();

    // Only Alumnos and Docentes hold anyone who owes money, and Alumnos comes first.
    QCOMPARE(lista.grupos.size(), 2);
    const GrupoDeudor& alumnos = lista.grupos.at(0);
    const GrupoDeudor& docentes = lista.grupos.at(1);
    QCOMPARE(alumnos.cargo, QStringLiteral("Alumnos"));
    QCOMPARE(alumnos.deudores.size(), 1);
    QCOMPARE(alumnos.deudores.at(0).nombre, QStringLiteral("Gomez Luis"));
    QCOMPARE(alumnos.deudores.at(0).telefono, QStringLiteral("4003"));
    QCOMPARE(alumnos.deudores.at(0).items, 2);
    QCOMPARE(alumnos.deudores.at(0).debe, QStringLiteral("0.3"));  // 0.1 + 0.2 as written text
    QCOMPARE(alumnos.subtotal, QStringLiteral("0.3"));

    QCOMPARE(docentes.cargo, QStringLiteral("Docentes"));
    QCOMPARE(docentes.deudores.size(), 2);
    // Within a group the rows come by name: Alvarez before Perez.
    const Deudor& alvarezRow = docentes.deudores.at(0);
    const Deudor& perezRow = docentes.deudores.at(1);
    QCOMPARE(alvarezRow.id, QString::number(alvarez));
    QCOMPARE(alvarezRow.items, 1);
    QCOMPARE(alvarezRow.debe, QStringLiteral("3"));
    QCOMPARE(alvarezRow.desde.toDate(), QDate(2026, 3, 5));
    QCOMPARE(perezRow.id, QString::number(perez));
    QCOMPARE(perezRow.items, 2);
    QCOMPARE(perezRow.debe, QStringLiteral("27"));  // 12.50 + 2 x 7.25; the paid 100 left out
    QCOMPARE(perezRow.desde.toDate(), QDate(2026, 2, 27));
    // 3 + 27.
    QCOMPARE(docentes.subtotal, QStringLiteral("30"));

    // 30 + 0.3 as decimal text, with no binary rounding.
    QCOMPARE(lista.total, QStringLiteral("30.3"));
    // cantidad() counts debtors over all groups: Gomez, Alvarez and Perez.
    QCOMPARE(lista.cantidad(), 3);
    // Every group of any customer, in alphabetical order, including groups where nobody owes.
    QCOMPARE(DebtorRecords::grupos(), (QStringList{"Alumnos", "Celadores", "Docentes", "Otros"}));
}

void tst_informes::debtorsOfOneGroup()
{
    seedTwoGroups();
    // The same list, restricted to one group by its name.
    const ListaDeudores docentes = DebtorRecords::deudores(QStringLiteral("Docentes"));
    QCOMPARE(docentes.grupos.size(), 1);
    QCOMPARE(docentes.cantidad(), 2);
    QCOMPARE(docentes.total, QStringLiteral("30"));
    // A group with customers but no debtor gives an empty list, not an error.
    const ListaDeudores celadores = DebtorRecords::deudores(QStringLiteral("Celadores"));
    QCOMPARE(celadores.grupos.size(), 0);
    // An empty list still carries a total, written as "0".
    QCOMPARE(celadores.total, QStringLiteral("0"));
}

void tst_informes::amountsAgreeWithTheAccountScreen_data()
{
    // Each row pairs prices with quantities index by index. Every price becomes an article with
    // code X0, X1 and so on.
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<QStringList>("quantities");
    QTest::newRow("tenths that do not add up in binary") << QStringList{"0.10", "0.20", "0.70"} << QStringList{"1", "1", "3"};
    QTest::newRow("thirds of a unit") << QStringList{"3.33", "19.99", "0.01"} << QStringList{"0.333", "7", "2.5"};
    // 9 x 123456789.99 = 1111111109.91, plus 0.01, makes 1111111109.92.
    QTest::newRow("large amounts") << QStringList{"123456789.99", "0.01"} << QStringList{"9", "1"};
    // A negative price stands among positive ones: 10 - 2.5 + 3 x 1.05 = 10.65.
    QTest::newRow("a refund among sales") << QStringList{"10", "-2.5", "1.05"} << QStringList{"1", "1", "3"};
}

void tst_informes::amountsAgreeWithTheAccountScreen()
{
    QFETCH(QStringList, prices);
    QFETCH(QStringList, quantities);
    // The seeded debtors stay in the list, so every one of them is checked against the account
    // screen as well.
    seedTwoGroups();
    // One customer buys everything once, in this order, the other in reverse: the order the
    // items are added up in is the account screen's.
    const int uno = db->addCliente(QStringLiteral("Uno"), {}, QStringLiteral("Otros"));
    const int dos = db->addCliente(QStringLiteral("Dos"), {}, QStringLiteral("Otros"));
    for (int i = 0; i < prices.size(); ++i) {
        const int articulo = db->addArticulo(QStringLiteral("X%1").arg(i), QStringLiteral("X"), prices.at(i));
        db->addLinea(uno, articulo, QStringLiteral("2026-03-01"), quantities.at(i));
    }
    // The second customer walks the same articles backwards, finding each one by its code.
    for (int i = static_cast<int>(prices.size()) - 1; i >= 0; --i) {
        const QString articulo = db->value(QStringLiteral("SELECT id FROM articulos WHERE codigo=?"), {QStringLiteral("X%1").arg(i)});
        db->addLinea(dos, articulo.toInt(), QStringLiteral("2026-03-01"), quantities.at(i));
    }

    const ListaDeudores lista = DebtorRecords::deudores();
    // The three seeded debtors are there at least, whatever the rows add to Uno and Dos.
    QVERIFY(lista.cantidad() >= 3);
    for (const GrupoDeudor& grupo : lista.grupos) {
        for (const Deudor& deudor : grupo.deudores) {
            // An account screen is opened for each debtor. Its "debe" box must show exactly the
            // report's text, so both sides must format the same amount the same way.
            saldos account(Customer{deudor.id, deudor.nombre});
            QCOMPARE(deudor.debe, control<QLineEdit>(&account, "debe")->text());
        }
    }
}

void tst_informes::takingsOfADay()
{
    // Worked totals for this day: paid were Ana 12.50 + 2 x 0.10 = 12.7, Luis 0.1 and the deleted
    // customer 2 x 12.50 = 25, so 37.8 over 4 items. Sold that day were Luis 3 x 12.50 and Ana
    // 0.10, so 37.6 over 2 lines, without the line of the deleted article.
    const QDate dia(2026, 3, 7);
    const int pan = db->addArticulo(QStringLiteral("1"), QStringLiteral("Pan"), QStringLiteral("12.50"));
    const int jugo = db->addArticulo(QStringLiteral("2"), QStringLiteral("Jugo"), QStringLiteral("0.10"));
    const int borrado = db->addArticulo(QStringLiteral("3"), QStringLiteral("Borrado"), QStringLiteral("9"));
    const int ana = db->addCliente(QStringLiteral("Perez Ana"), {}, QStringLiteral("Docentes"));
    const int luis = db->addCliente(QStringLiteral("Gomez Luis"), {}, QStringLiteral("Alumnos"));
    const int ido = db->addCliente(QStringLiteral("Ido Pago"), {}, QStringLiteral("Otros"));

    // Paid that day, written as a payment writes it and as it may stand in older data.
    db->addLinea(ana, pan, QStringLiteral("2026-03-01"), QStringLiteral("1"), QStringLiteral("2026-3-7"));
    // The same day written with leading zeros must be taken as that day too.
    db->addLinea(ana, jugo, QStringLiteral("2026-03-02"), QStringLiteral("2"), QStringLiteral("2026-03-07"));
    db->addLinea(luis, jugo, QStringLiteral("2026-03-02"), QStringLiteral("1"), QStringLiteral("2026-3-7"));
    db->addLinea(ido, pan, QStringLiteral("2026-03-02"), QStringLiteral("2"), QStringLiteral("2026-3-7"));
    // Not that day, or not paid.
    db->addLinea(luis, pan, QStringLiteral("2026-03-01"), QStringLiteral("1"), QStringLiteral("2026-3-6"));
    // Sold on the day but unpaid: it counts among the day's sales and not among its takings.
    db->addLinea(luis, pan, QStringLiteral("2026-03-07"), QStringLiteral("3"));
    // Sold that day: the line above and two more, one of an article deleted since.
    db->addLinea(ana, jugo, QStringLiteral("2026-03-07"), QStringLiteral("1"));
    db->addLinea(ana, borrado, QStringLiteral("2026-03-07"), QStringLiteral("1"));
    db->exec(QStringLiteral("DELETE FROM articulos WHERE id=?"), {borrado});
    // A customer who paid and was deleted the same day still paid.
    db->exec(QStringLiteral("DELETE FROM clientes WHERE id=?"), {ido});

    const Caja caja = TakingsRecords::delDia(dia);
    QCOMPARE(caja.dia, dia);
    // One row per customer who paid: the deleted customer, Gomez and Perez.
    QCOMPARE(caja.cobros.size(), 3);
    // A customer who no longer exists is named by the text TakingsRecords makes from its id, and
    // that row comes first.
    QCOMPARE(caja.cobros.at(0).nombre, TakingsRecords::deletedCustomerText(QString::number(ido)));
    QCOMPARE(caja.cobros.at(0).items, 1);
    QCOMPARE(caja.cobros.at(0).importe, QStringLiteral("25"));
    QCOMPARE(caja.cobros.at(1).nombre, QStringLiteral("Gomez Luis"));
    QCOMPARE(caja.cobros.at(1).cargo, QStringLiteral("Alumnos"));
    QCOMPARE(caja.cobros.at(1).items, 1);
    // A single 0.10 item, shown as "0.1".
    QCOMPARE(caja.cobros.at(1).importe, QStringLiteral("0.1"));
    QCOMPARE(caja.cobros.at(2).nombre, QStringLiteral("Perez Ana"));
    QCOMPARE(caja.cobros.at(2).items, 2);
    QCOMPARE(caja.cobros.at(2).importe, QStringLiteral("12.7"));
    QCOMPARE(caja.itemsCobrados, 4);
    QCOMPARE(caja.totalCobrado, QStringLiteral("37.8"));
    // The deleted article's line sold that day is left out of both the count and the amount.
    QCOMPARE(caja.lineasVendidas, 2);
    QCOMPARE(caja.totalVendido, QStringLiteral("37.6"));

    // A day with nothing.
    const Caja vacia = TakingsRecords::delDia(QDate(2026, 3, 8));
    // A day with nothing gives empty rows and zero totals, not an error.
    QVERIFY(vacia.cobros.isEmpty());
    QCOMPARE(vacia.totalCobrado, QStringLiteral("0"));
    QCOMPARE(vacia.lineasVendidas, 0);
    QCOMPARE(vacia.totalVendido, QStringLiteral("0"));
}

void tst_informes::csvField_data()
{
    // The separator is the semicolon. A field is quoted only when it holds a semicolon, a double
    // quote or a line break.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Perez Ana" << "Perez Ana";
    QTest::newRow("accents stay") << "Núñez Ángel" << "Núñez Ángel";
    QTest::newRow("amount as plain decimal text") << "-12.5" << "-12.5";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("separator") << "Hijos de; Otros" << "\"Hijos de; Otros\"";
    // Each inner quote is doubled and the whole field is quoted.
    QTest::newRow("quote") << "El \"Flaco\"" << "\"El \"\"Flaco\"\"\"";
    QTest::newRow("line break") << "a\nb" << "\"a\nb\"";
    // A comma needs no quoting, since the separator is the semicolon.
    QTest::newRow("comma is no separator") << "1,5" << "1,5";
    // Formula-like text is written unchanged. csvReadAsASpanishSpreadsheet checks how such text
    // reads back.
    QTest::newRow("formula-like text stays as it is") << "=SUM(A1)" << "=SUM(A1)";
}

void tst_informes::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(CsvText::field(text), written);
}

void tst_informes::csvCell_data()
{
    // The kind is carried as an int in the data table and cast back to SheetColumn::Kind in
    // csvCell.
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("written");
    const int text = int(SheetColumn::Kind::Text);
    const int whole = int(SheetColumn::Kind::Whole);
    const int amount = int(SheetColumn::Kind::Amount);
    const int date = int(SheetColumn::Kind::Date);
    // An amount gets a decimal comma, so a Spanish spreadsheet reads it as a number.
    QTest::newRow("amount with decimals") << "47.55" << amount << "47,55";
    QTest::newRow("negative amount") << "-0.3" << amount << "-0,3";
    QTest::newRow("whole amount") << "27" << amount << "27";
    // An amount that does not read as a number is written as it stands.
    QTest::newRow("amount that is no number") << "abc.d" << amount << "abc.d";
    QTest::newRow("whole number") << "1234" << whole << "1234";
    // ISO dates turn into day/month/year.
    QTest::newRow("ISO day") << "2026-02-27" << date << "27/02/2026";
    // The stored zero date of an unpaid item, and an empty date, are left untouched.
    QTest::newRow("zero day as stored") << "0000-00-00" << date << "0000-00-00";
    QTest::newRow("empty day") << "" << date << "";
    // In a text column, a point is never turned into a comma.
    QTest::newRow("a point in a text stays") << "Av. 9 de Julio 3.5" << text << "Av. 9 de Julio 3.5";
}

void tst_informes::csvCell()
{
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(QString, written);
    QCOMPARE(CsvText::cell(value, SheetColumn::Kind(kind)), written);
}

void tst_informes::csvWrittenAndReadBack()
{
    seedTwoGroups();
    const ListaDeudores lista = DebtorRecords::deudores();
    const QString path = home.filePath(QStringLiteral("deudores.csv"));
    QString error;
    // The seeded list is turned into a sheet by DebtorRecords and written straight to disk, with
    // no screen involved.
    QVERIFY(CsvText::write(path, DebtorRecords::sheet(lista), &error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with the UTF-8 byte order mark. The lines are read after skipping its three
    // bytes and split on CRLF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // Seven debtor columns, then an empty line, then the totals block pushed seven empty fields to
    // the right so it stays out of the debtor columns. The last empty entry comes from the CRLF
    // that ends the file.
    QCOMPARE(lines, (QStringList{
                        "Código;Nombre;Grupo;Teléfono;Artículos;Debe;Desde",
                        QString::number(gomez) + ";Gomez Luis;Alumnos;4003;2;0,3;01/03/2026",
                        QString::number(alvarez) + ";Alvarez Juan;Docentes;4002;1;3;05/03/2026",
                        QString::number(perez) + ";Perez Ana;Docentes;4001;2;27;27/02/2026",
                        "",
                        ";;;;;;;Concepto;Cantidad;Importe",
                        ";;;;;;;Subtotal Alumnos;1;0,3",
                        ";;;;;;;Subtotal Docentes;2;30",
                        ";;;;;;;Total;3;30,3",
                        "",
                    }));

    // A folder that cannot be written: the reason comes back and nothing is claimed written.
    QVERIFY(!CsvText::write(home.filePath(QStringLiteral("no/such/folder/x.csv")), {QStringLiteral("x"), {{"a"}}, {}, {}},
                            &error));
    QVERIFY(!error.isEmpty());
}

void tst_informes::csvReadAsASpanishSpreadsheet()
{
    seedTwoGroups();
    // A name a spreadsheet could take for a formula, and one with the separator in it.
    db->exec(QStringLiteral("UPDATE clientes SET nombre='=1+2', cargo='Hijos de; Otros' WHERE id=?"), {gomez});
    const ListaDeudores lista = DebtorRecords::deudores();
    auto screen = openReports();
    const QString path = home.filePath(QStringLiteral("deudores.csv"));
    // The screen picks CSV from the file extension.
    QVERIFY(screen->exportTo(path));

    // SheetReadBack reports a byte order mark as "#bom", and marks each cell it reads with its
    // kind: s: for text, n: for number, d: for date.
    const QStringList read = SheetReadBack::lines(path);
    QCOMPARE(read.first(), QStringLiteral("#bom"));
    const QList<QStringList> all = SheetReadBack::rows(path);
    // The debtors, an empty row, then the totals right of the debtors' columns.
    const qsizetype blank = all.indexOf(QStringList{QString()});
    // Heading row plus three debtors, then the blank row.
    QCOMPARE(blank, 4);
    const QList<QStringList> rows = all.mid(0, blank);
    QCOMPARE(rows.at(0).at(5), QStringLiteral("s:Debe"));
    // Every amount a number, every day a date, and the amounts add up to the list's total.
    for (int r = 1; r < rows.size(); ++r) {
        QVERIFY2(rows.at(r).at(5).startsWith(QStringLiteral("n:")), qPrintable(rows.at(r).join(QLatin1Char('|'))));
        QVERIFY2(rows.at(r).at(6).startsWith(QStringLiteral("d:")), qPrintable(rows.at(r).join(QLatin1Char('|'))));
    }
    QCOMPARE(lista.total, QStringLiteral("30.3"));
    // 3030 cents is the list's 30.3, so every amount was read as a number, decimal comma and all.
    QCOMPARE(SheetReadBack::columnSumInCents(all, 5), 3030);
    // The renamed group sorts after Docentes. Its subtotal 0,3 reads back as the number 0.3.
    QCOMPARE(all.mid(blank + 1), (QList<QStringList>{{"", "", "", "", "", "", "", "s:Concepto", "s:Cantidad", "s:Importe"},
                                                     {"", "", "", "", "", "", "", "s:Subtotal Docentes", "n:2", "n:30"},
                                                     {"", "", "", "", "", "", "", "s:Subtotal Hijos de; Otros", "n:1",
                                                      "n:0.3"},
                                                     {"", "", "", "", "", "", "", "s:Total", "n:3", "n:30.3"}}));
    // The renamed group sorts last.
    QCOMPARE(rows.at(3).at(1), QStringLiteral("s:=1+2"));
    QCOMPARE(rows.at(3).at(2), QStringLiteral("s:Hijos de; Otros"));
    // The oldest-item date reads back as a real date, shown in ISO form.
    QCOMPARE(rows.at(3).at(6), QStringLiteral("d:2026-03-01"));
}

void tst_informes::workbookHoldsNumbersDatesAndTexts_data()
{
    QTest::addColumn<bool>("takings");
    QTest::newRow("debtors") << false;
    QTest::newRow("takings") << true;
}

void tst_informes::workbookHoldsNumbersDatesAndTexts()
{
    QFETCH(bool, takings);
    seedTwoGroups();
    // A formula-like name, passed as a bound value, for the customer whose debt is 27.
    db->exec(QStringLiteral("UPDATE clientes SET nombre=? WHERE id=?"), {QStringLiteral("=HYPERLINK(\"x\")"), perez});
    const QDate hoy = QDate::currentDate();
    const int pan = db->addArticulo(QStringLiteral("9"), QStringLiteral("Pan grande"), QStringLiteral("1234.50"));
    // Paid today, so the takings view, which opens on today, holds exactly this item. Paid items
    // leave Perez's debt unchanged.
    db->addLinea(perez, pan, QStringLiteral("2026-01-02"), QStringLiteral("1"), DateText::paymentDate(hoy));
    auto screen = openReports();
    if (takings)
        press(screen.get(), "Command2");
    const QString path = home.filePath(QStringLiteral("lista.xlsx"));
    QVERIFY(screen->exportTo(path));

    const QStringList read = SheetReadBack::lines(path);
    // The workbook has at least one bold cell, which SheetReadBack reports as "#bold:True".
    QVERIFY2(read.contains(QStringLiteral("#bold:True")), qPrintable(read.join(QLatin1Char('\n'))));
    const QList<QStringList> rows = SheetReadBack::rows(path);
    if (!takings) {
        // Heading plus the three debtors.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0), (QStringList{"s:Código", "s:Nombre", "s:Grupo", "s:Teléfono", "s:Artículos", "s:Debe", "s:Desde"}));
        // The code is a number cell, while the telephone stays text.
        QCOMPARE(rows.at(1), (QStringList{"n:" + QString::number(gomez), "s:Gomez Luis", "s:Alumnos", "s:4003", "n:2",
                                          "n:0.3", "d:2026-03-01"}));
        // A name that looks like a formula is a text cell (sorted first among the Docentes); the
        // amount and the day keep their kinds.
        QCOMPARE(rows.at(2), (QStringList{"n:" + QString::number(perez), "s:=HYPERLINK(\"x\")", "s:Docentes", "s:4001",
                                          "n:2", "n:27", "d:2026-02-27"}));
        // The name column is wider than the narrow number of articles.
        double nameWidth = 0, itemsWidth = 0;
        for (const QString& line : read) {
            // A line "#width:B=12.5" carries the width after its nine-character prefix, hence
            // mid(9).
            if (line.startsWith(QStringLiteral("#width:B=")))
                nameWidth = line.mid(9).toDouble();
            if (line.startsWith(QStringLiteral("#width:E=")))
                itemsWidth = line.mid(9).toDouble();
        }
        QVERIFY2(nameWidth > itemsWidth && itemsWidth > 0, qPrintable(read.join(QLatin1Char('\n'))));
        // The totals live on their own sheet, so a sum over the list's columns never counts them.
        QCOMPARE(SheetReadBack::sheets(path), (QStringList{"Deudores", "Resumen"}));
    } else {
        // The only payment of today: one item of 1234.50.
        QCOMPARE(rows, (QList<QStringList>{{"s:Código", "s:Cliente", "s:Grupo", "s:Artículos", "s:Importe"},
                                           {"n:" + QString::number(perez), "s:=HYPERLINK(\"x\")", "s:Docentes", "n:1",
                                            "n:1234.5"}}));
        QCOMPARE(SheetReadBack::sheets(path), (QStringList{"Caja", "Resumen"}));
        const QList<QStringList> resumen = SheetReadBack::rows(path, QStringLiteral("Resumen"));
        // Heading plus three totals, the same three exportsAddUpAsTheScreen expects: takings, the
        // day's sales and what was cancelled that day.
        QCOMPARE(resumen.size(), 4);
        QCOMPARE(resumen.at(0), (QStringList{"s:Concepto", "s:Cantidad", "s:Importe"}));
        QCOMPARE(resumen.at(1), (QStringList{"s:Total cobrado", "n:1", "n:1234.5"}));
    }
}

void tst_informes::seedCents()
{
    // Worked totals: paid on 2026-03-09 are 3 x 1.50 + 0.20 = 4.70 for Ana, 0.20 for Luis and 9.85
    // for Marta, which is 14.75 over 4 items. Owed are 1.70, 0.20 and 9.85 + 2 x 1.50 = 12.85,
    // which is 14.75 over 5 items. The six lines dated that day were sold for 24.6.
    const int alfajor = db->addArticulo(QStringLiteral("10"), QStringLiteral("Alfajor"), QStringLiteral("1.50"));
    const int caramelo = db->addArticulo(QStringLiteral("11"), QStringLiteral("Caramelo"), QStringLiteral("0.20"));
    const int menu = db->addArticulo(QStringLiteral("12"), QStringLiteral("Menú"), QStringLiteral("9.85"));
    const int ana = db->addCliente(QStringLiteral("Núñez Ana"), QStringLiteral("4001"), QStringLiteral("Docentes"));
    const int luis = db->addCliente(QStringLiteral("Gómez Luis"), QStringLiteral("4002"), QStringLiteral("Alumnos"));
    const int marta = db->addCliente(QStringLiteral("Paz Marta"), QStringLiteral("4003"), QStringLiteral("Alumnos"));
    // Paid on the day: 4.70 + 0.20 + 9.85.
    db->addLinea(ana, alfajor, QStringLiteral("2026-03-02"), QStringLiteral("3"), QStringLiteral("2026-3-9"));
    db->addLinea(ana, caramelo, QStringLiteral("2026-03-02"), QStringLiteral("1"), QStringLiteral("2026-3-9"));
    db->addLinea(luis, caramelo, QStringLiteral("2026-03-03"), QStringLiteral("1"), QStringLiteral("2026-3-9"));
    db->addLinea(marta, menu, QStringLiteral("2026-03-09"), QStringLiteral("1"), QStringLiteral("2026-3-9"));
    // Owed: 1.70 + 0.20 + 12.85.
    db->addLinea(ana, alfajor, QStringLiteral("2026-03-09"), QStringLiteral("1"));
    db->addLinea(ana, caramelo, QStringLiteral("2026-03-09"), QStringLiteral("1"));
    db->addLinea(luis, caramelo, QStringLiteral("2026-03-09"), QStringLiteral("1"));
    db->addLinea(marta, menu, QStringLiteral("2026-03-09"), QStringLiteral("1"));
    db->addLinea(marta, alfajor, QStringLiteral("2026-03-09"), QStringLiteral("2"));
}

void tst_informes::exportsAddUpAsTheScreen_data()
{
    QTest::addColumn<bool>("takings");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QStringList>>("amounts");  // each row's name and amount, as read back
    QTest::addColumn<QList<QStringList>>("totals");   // the totals, as read back
    // Debtors come by group and then by name, so Paz Marta (Alumnos) comes before Núñez Ana
    // (Docentes). Subtotal Alumnos is 0.2 + 12.85 = 13.05.
    const QList<QStringList> debts{{"s:Gómez Luis", "n:0.2"}, {"s:Paz Marta", "n:12.85"}, {"s:Núñez Ana", "n:1.7"}};
    const QList<QStringList> debtTotals{{"s:Subtotal Alumnos", "n:2", "n:13.05"},
                                        {"s:Subtotal Docentes", "n:1", "n:1.7"},
                                        {"s:Total", "n:3", "n:14.75"}};
    // Takings rows come by name alone.
    const QList<QStringList> paid{{"s:Gómez Luis", "n:0.2"}, {"s:Núñez Ana", "n:4.7"}, {"s:Paz Marta", "n:9.85"}};
    const QList<QStringList> paidTotals{{"s:Total cobrado", "n:4", "n:14.75"},
                                        {"s:Ventas del día", "n:6", "n:24.6"},
                                        {"s:Anulado en el día", "n:0", "n:0"}};
    QTest::newRow("debtors, workbook") << false << "deudores.xlsx" << debts << debtTotals;
    QTest::newRow("debtors, CSV") << false << "deudores.csv" << debts << debtTotals;
    QTest::newRow("takings, workbook") << true << "caja.xlsx" << paid << paidTotals;
    QTest::newRow("takings, CSV") << true << "caja.csv" << paid << paidTotals;
}

// What a Spanish office does with an export: opens it and adds up the amount column. Each amount
// reads back to the cent, the column's sum is the screen's total, and the totals stand where
// the sum cannot take them in (a sheet of their own, or columns of their own in a CSV file).
void tst_informes::exportsAddUpAsTheScreen()
{
    QFETCH(bool, takings);
    QFETCH(QString, file);
    QFETCH(QList<QStringList>, amounts);
    QFETCH(QList<QStringList>, totals);
    seedCents();
    auto screen = openReports();
    // Takings are shown for the day seedCents paid on. settle lets the screen redo its list after
    // the date change.
    if (takings) {
        press(screen.get(), "Command2");
        control<QDateEdit>(screen.get(), "fecha")->setDate(QDate(2026, 3, 9));
        settle();
    }
    const QString shown = control<QLineEdit>(screen.get(), "total")->text();
    QCOMPARE(shown, QStringLiteral("14.75"));
    const QString path = home.filePath(file);
    QVERIFY(screen->exportTo(path));

    const bool workbook = file.endsWith(QStringLiteral(".xlsx"));
    const int nameColumn = 1;
    // Takings columns run Código, Cliente, Grupo, Artículos, Importe, so the amount sits at 4. The
    // debtor columns add Teléfono before the count, which moves both one place right.
    const int amountColumn = takings ? 4 : 5;
    const int countColumn = takings ? 3 : 4;
    const QList<QStringList> all = SheetReadBack::rows(path);
    QList<QStringList> rows = all;
    QList<QStringList> summary;
    // A workbook keeps its totals on the Resumen sheet.
    if (workbook) {
        summary = SheetReadBack::rows(path, QStringLiteral("Resumen"));
    } else {
        // In a CSV file the totals follow a blank row. Each totals row has empty fields across the
        // list's width, followed by the totals themselves.
        const qsizetype blank = all.indexOf(QStringList{QString()});
        QVERIFY2(blank > 0, qPrintable(QString::number(all.size())));
        rows = all.mid(0, blank);
        const int width = static_cast<int>(rows.at(0).size());
        for (const QStringList& row : all.mid(blank + 1)) {
            // Nothing of the totals in the rows' own columns.
            QCOMPARE(row.mid(0, width), QStringList(width, QString()));
            summary.append(row.mid(width));
        }
    }
    // One heading row plus one row per expected name.
    QCOMPARE(rows.size(), amounts.size() + 1);
    for (qsizetype r = 0; r < amounts.size(); ++r)
        QCOMPARE((QStringList{rows.at(r + 1).at(nameColumn), rows.at(r + 1).at(amountColumn)}), amounts.at(r));

    // A sum over the whole amount column, as a spreadsheet takes it, gives the screen's total.
    QStringList notNumbers;
    // The sum covers every row of the column, totals included. columnSumInCents fills notNumbers,
    // which must stay empty.
    const qint64 cents = SheetReadBack::columnSumInCents(all, amountColumn, &notNumbers);
    QVERIFY2(notNumbers.isEmpty(), qPrintable(notNumbers.join(QLatin1Char('|'))));
    // Money units turned into cents: 14.75 gives 1475, whatever unitsPerWhole is, as long as it is
    // a multiple of 100.
    QCOMPARE(cents, Money::fromText(shown)->units() / (Money::unitsPerWhole / 100));
    // Counts summed "in cents" come out times 100: 1 + 2 + 1 items paid gives 400, and 1 + 2 + 2
    // items owed gives 500.
    QCOMPARE(SheetReadBack::columnSumInCents(all, countColumn), takings ? 400 : 500);

    // value(0) gives an empty list rather than a crash when no summary was read.
    QCOMPARE(summary.value(0), (QStringList{"s:Concepto", "s:Cantidad", "s:Importe"}));
    QCOMPARE(summary.mid(1), totals);
}

// A library that formats with the C library's printf writes the system's decimal comma: the
// workbook is made right even when something has set the numbers to Spanish meanwhile.
void tst_informes::workbookRightUnderADecimalComma()
{
    // Only the C library's numbers turn Spanish here. Qt's own formatting is unaffected.
    if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8"))
        QFAIL("the es_ES.UTF-8 locale is missing (scripts/test makes it)");
    // The guard puts plain numbers back however the case ends, so the following cases run under
    // "C" again.
    const auto plainAgain = qScopeGuard([] { NumericLocale::keepPlain(); });
    // Proves the switch took, without which the case would test nothing.
    QVERIFY(!NumericLocale::isPlain());
    seedCents();
    auto screen = openReports();
    const QString path = home.filePath(QStringLiteral("deudores.xlsx"));
    QVERIFY(screen->exportTo(path));

    const QStringList read = SheetReadBack::lines(path);
    // Column widths are numbers too: the name column's is its longest name and a margin.
    const qsizetype width = read.indexOf(QRegularExpression(QStringLiteral("^#width:B=.*")));
    QVERIFY2(width >= 0, qPrintable(read.join(QLatin1Char('\n'))));
    // "Paz Marta" and the other names plus a margin must come out wider than 12. A width written
    // with a comma would not read as such a number.
    QVERIFY2(read.at(width).mid(9).toDouble() > 12, qPrintable(read.at(width)));
    const QList<QStringList> rows = SheetReadBack::rows(path);
    // Row 2 is Paz Marta, the second Alumnos debtor. Her 12.85 must read back as a number.
    QCOMPARE(rows.at(2).mid(1, 5), (QStringList{"s:Paz Marta", "s:Alumnos", "s:4003", "n:2", "n:12.85"}));
    QCOMPARE(SheetReadBack::rows(path, QStringLiteral("Resumen")).last(), (QStringList{"s:Total", "n:3", "n:14.75"}));
    // The numbers are plain again once the export is done, before the guard has run.
    QVERIFY(NumericLocale::isPlain());
}

void tst_informes::exportPlace_data()
{
    QTest::addColumn<bool>("documentsExist");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    // With a Documents folder in home the file is proposed there. The name is the list name and
    // the ISO date, with the workbook extension.
    QTest::newRow("documents folder") << true << "deudores" << "Documents/deudores-2026-03-07.xlsx";
    QTest::newRow("no documents folder") << false << "caja" << "caja-2026-03-07.xlsx";
}

void tst_informes::exportPlace()
{
    QFETCH(bool, documentsExist);
    QFETCH(QString, list);
    QFETCH(QString, expected);
    if (documentsExist)
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    // ExportPlace bases its path on HOME, which init pointed at the temporary folder.
    QCOMPARE(ExportPlace::proposedPath(list, QDate(2026, 3, 7)), home.filePath(expected));
}

void tst_informes::missingIndexesAreAdded()
{
    // A database made before the reports' indexes.
    db->exec(QStringLiteral("ALTER TABLE clientesxarticulos DROP INDEX cxa_pago, DROP INDEX cxa_fecha"));
    db->exec(QStringLiteral("ALTER TABLE clientes DROP INDEX clientes_grupo"));
    // Counts how many of the three named indexes exist in the current schema.
    const QString count = QStringLiteral("SELECT COUNT(DISTINCT TABLE_NAME,INDEX_NAME) FROM information_schema.STATISTICS "
                                         "WHERE TABLE_SCHEMA=DATABASE() "
                                         "AND INDEX_NAME IN ('cxa_pago','cxa_fecha','clientes_grupo')");
    // Lists the columns of cxa_pago in index order.
    const QString columns = QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                                           "information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() "
                                           "AND TABLE_NAME='clientesxarticulos' AND INDEX_NAME='cxa_pago'");
    QCOMPARE(db->value(count), QStringLiteral("0"));
    // Going through the program's own connection, preparing the database puts every missing index
    // back.
    Schema::prepararBase(Module1::conexion().db());
    QCOMPARE(db->value(count), QStringLiteral("3"));
    // The payment date leads the index, followed by the customer and the rest of the item's
    // columns.
    QCOMPARE(db->value(columns), QStringLiteral("fechapago,id_cliente,id,id_articulo,cantidad,fecha"));
    // Nothing is added twice.
    const QString all = QStringLiteral("SELECT COUNT(DISTINCT TABLE_NAME,INDEX_NAME) FROM information_schema.STATISTICS "
                                       "WHERE TABLE_SCHEMA=DATABASE()");
    const QString before = db->value(all);
    // A second preparation finds every index in place and adds none.
    Schema::prepararBase(Module1::conexion().db());
    QCOMPARE(db->value(all), before);
}

void tst_informes::onNextModal(std::function<void(QWidget*)> check)
{
    // The dialog runs a loop of its own, which the case waits in: whatever the check makes of
    // it, a dialog still open when the check fails, or at the deadline, is closed here.
    const QDeadlineTimer deadline(20000);
    // A QDialog is ended with done(Rejected), which ends its exec loop. Any other window is just
    // closed. A null window is left alone.
    const auto close = [](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else if (modal)
            modal->close();
    };
    // The lambda cannot name itself, so it goes through poll_ to requeue. checked becomes null if
    // the window is destroyed.
    poll_ = [this, check, deadline, close, checked = QPointer<QWidget>()]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        // The property marks a window as checked, so a window that stays active across polls gets
        // its check only once.
        if (modal && modal->isVisible() && !modal->property("seenByTest").toBool()) {
            modal->setProperty("seenByTest", true);
            modalSeen = true;
            checked = modal;
            check(modal);
            // A failed check has stopped the case's own steps, so the dialog is closed here,
            // letting the case return out of the dialog's loop.
            if (QTest::currentTestFailed()) {
                close(checked);
                return;
            }
        } else if (modalSeen && (!checked || !checked->isVisible())) {
            return;
        } else if (deadline.hasExpired()) {
            close(modal);
            return;
        }
        // Polls every 10 ms. Using this as the timer's context drops the timer if the test object
        // goes away.
        QTimer::singleShot(10, this, [this] { poll_(); });
    };
    // The first poll only runs once an event loop turns, usually the one the window starts when
    // the case opens it.
    QTimer::singleShot(10, this, [this] { poll_(); });
}

std::unique_ptr<informes> tst_informes::openReports()
{
    auto screen = std::make_unique<informes>();
    // showActive waits for the window to become active, which the keyboard cases need.
    if (!showActive(*screen))
        qFatal("the reports screen did not become the active window");
    settle();
    return screen;
}

void tst_informes::menuButtonOpensTheReports()
{
    seedTwoGroups();
    inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto* informesButton = control<QPushButton>(&menu, "Command2");
    auto* salir = control<QPushButton>(&menu, "Command1");
    QCOMPARE(informesButton->text(), QStringLiteral("Informes"));
    // The new button's place on the menu is fixed, beside Salir and with the same size.
    QCOMPARE(informesButton->geometry(), QRect(600, 552, 81, 25));
    QCOMPARE(salir->geometry(), QRect(696, 552, 81, 25));
    QCOMPARE(informesButton->font(), salir->font());
    // Enter on the menu still belongs to "Salir".
    QVERIFY(salir->isDefault());
    QVERIFY(!informesButton->isDefault() && !informesButton->autoDefault());

    QString opened;
    int rows = -1;
    // The check records the screen's name and grid size, then closes it with Command5, the button
    // escDoesNotClose shows to hide the screen.
    onNextModal([&](QWidget* screen) {
        opened = screen->objectName();
        rows = control<FlexGrid>(screen, "Grid1")->Rows();
        press(screen, "Command5");
    });
    // The click returns only after the reports screen's own loop has ended, which the check brings
    // about by pressing Command5.
    QTest::mouseClick(informesButton, Qt::LeftButton);
    QVERIFY(modalSeen);
    QCOMPARE(opened, QStringLiteral("informes"));
    QCOMPARE(rows, 5);  // three debtors and two subtotals
    // After the screen closes nothing modal is left, and the menu is still shown.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(menu.isVisible());
}

void tst_informes::groupFilter()
{
    seedTwoGroups();
    auto screen = openReports();
    auto* combo = control<QComboBox>(screen.get(), "Combo1");
    auto* grid = control<FlexGrid>(screen.get(), "Grid1");
    auto* total = control<QLineEdit>(screen.get(), "total");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, (QStringList{"Todos", "Alumnos", "Celadores", "Docentes", "Otros"}));
    QCOMPARE(combo->currentText(), QStringLiteral("Todos"));
    QCOMPARE(total->text(), QStringLiteral("30.3"));
    // Five rows: Gomez, Subtotal Alumnos, Alvarez, Perez and Subtotal Docentes. Column 0 holds the
    // name, 3 the count, 4 the amount and 5 the oldest date.
    QCOMPARE(grid->Rows(), 5);
    QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("Gomez Luis"));
    // Subtotal rows are set off by three leading spaces in the name column.
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("   Subtotal Alumnos"));
    QCOMPARE(grid->TextMatrix(1, 4), QStringLiteral("0.3"));
    QCOMPARE(grid->TextMatrix(4, 4), QStringLiteral("30"));

    // Chosen with the keyboard, as from the list: Docentes only.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    settle();
    QCOMPARE(combo->currentText(), QStringLiteral("Docentes"));
    // Two debtors and their subtotal.
    QCOMPARE(grid->Rows(), 3);
    QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("Alvarez Juan"));
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("Perez Ana"));
    QCOMPARE(grid->TextMatrix(1, 3), QStringLiteral("2"));
    QCOMPARE(grid->TextMatrix(1, 4), QStringLiteral("27"));
    QCOMPARE(grid->TextMatrix(1, 5), QStringLiteral("27/02/2026"));
    QCOMPARE(total->text(), QStringLiteral("30"));

    // Back to every group.
    QTest::keyClick(combo, Qt::Key_Home);
    settle();
    QCOMPARE(combo->currentText(), QStringLiteral("Todos"));
    QCOMPARE(grid->Rows(), 5);
    QCOMPARE(total->text(), QStringLiteral("30.3"));
}

void tst_informes::takingsOnScreenFollowTheDay()
{
    const QDate hoy = QDate::currentDate();
    // Seeded relative to today: one item paid today (12.50), two items sold today and unpaid (25),
    // and three items paid on 2026-03-07 (37.5).
    const int pan = db->addArticulo(QStringLiteral("1"), QStringLiteral("Pan"), QStringLiteral("12.50"));
    const int ana = db->addCliente(QStringLiteral("Perez Ana"), {}, QStringLiteral("Docentes"));
    db->addLinea(ana, pan, QStringLiteral("2026-03-01"), QStringLiteral("1"), DateText::paymentDate(hoy));
    db->addLinea(ana, pan, DateText::saleDate(hoy), QStringLiteral("2"));
    db->addLinea(ana, pan, QStringLiteral("2026-03-01"), QStringLiteral("3"), QStringLiteral("2026-3-7"));

    auto screen = openReports();
    // The dates above were worked out before the screen opened. If midnight passed in between, the
    // expected numbers no longer hold.
    if (QDate::currentDate() != hoy)
        QSKIP("the day changed while the case ran");
    press(screen.get(), "Command2");
    auto* fecha = control<QDateEdit>(screen.get(), "fecha");
    auto* grid = control<FlexGrid>(screen.get(), "Grid1");
    QVERIFY(fecha->isVisible());
    // In takings mode the date picker takes the place of the group filter.
    QVERIFY(!control<QComboBox>(screen.get(), "Combo1")->isVisible());
    QCOMPARE(control<QLabel>(screen.get(), "Label1")->text(), QStringLiteral("Caja del día"));
    QCOMPARE(fecha->date(), hoy);
    QCOMPARE(grid->Rows(), 1);
    QCOMPARE(grid->TextMatrix(0, 0), QStringLiteral("Perez Ana"));
    QCOMPARE(grid->TextMatrix(0, 3), QStringLiteral("12.5"));
    QCOMPARE(control<QLineEdit>(screen.get(), "total")->text(), QStringLiteral("12.5"));
    // The sales line counts the day's lines and their amount: one line of 2 x 12.50.
    QCOMPARE(control<QLabel>(screen.get(), "Label9")->text(), QStringLiteral("Ventas del día: 1 línea, $ 25"));

    fecha->setDate(QDate(2026, 3, 7));
    settle();
    // 3 x 12.50 paid on 2026-03-07.
    QCOMPARE(grid->TextMatrix(0, 3), QStringLiteral("37.5"));
    QCOMPARE(control<QLineEdit>(screen.get(), "total")->text(), QStringLiteral("37.5"));
    QCOMPARE(control<QLabel>(screen.get(), "Label9")->text(), QStringLiteral("Ventas del día: 0 líneas, $ 0"));
    // No Documents folder exists in this case, so the file is proposed straight in home, named
    // after the chosen day rather than today.
    QCOMPARE(screen->proposedExportPath(), QDir(QDir::homePath()).filePath(QStringLiteral("caja-2026-03-07.xlsx")));
}

void tst_informes::escDoesNotClose()
{
    auto screen = openReports();
    // Escape alone must leave the screen open.
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    settle();
    QVERIFY(screen->isVisible());
    press(screen.get(), "Command5");
    QVERIFY(!screen->isVisible());
}

void tst_informes::exportDialogProposesTheFileAndEnterSavesIt_data()
{
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("Exportar clicked") << false;
    QTest::newRow("Alt+E") << true;
}

void tst_informes::exportDialogProposesTheFileAndEnterSavesIt()
{
    QFETCH(bool, byShortcut);
    seedTwoGroups();
    // With Documents present, the proposed file goes inside it.
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    auto screen = openReports();
    const QString expected =
        home.filePath(QStringLiteral("Documents/deudores-") + QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".xlsx"));
    QCOMPARE(screen->proposedExportPath(), expected);

    QStringList proposed;
    QString filter;
    QStringList filters;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Any other modal window is marked as seen and left as it is.
        if (!dialog)
            return;
        proposed = dialog->selectedFiles();
        filter = dialog->selectedNameFilter();
        filters = dialog->nameFilters();
        // Enter where the dialog has its focus (the file name), whether or not the offscreen
        // platform has made the dialog the active window yet.
        QWidget* box = dialog->focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(box));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Alt+E is sent to whatever has the focus, as the operator's key would be.
    if (byShortcut)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    else
        press(screen.get(), "Command4");
    // A button's Alt key presses it a moment later, as a click animates.
    QTRY_VERIFY(modalSeen);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The dialog opened with the proposed path as its only selection.
    QCOMPARE(proposed, QStringList{expected});
    // Both kinds are offered, the workbook first and chosen.
    QCOMPARE(filters.size(), 2);
    QVERIFY2(filter.contains(QStringLiteral("*.xlsx")) && filters.at(1).contains(QStringLiteral("*.csv")),
             qPrintable(filters.join(QLatin1Char('|'))));
    QVERIFY2(QFile::exists(expected), qPrintable(expected));
    const QList<QStringList> rows = SheetReadBack::rows(expected);
    // Saved as a workbook: heading plus three debtors, Perez last.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(3), (QStringList{"n:" + QString::number(perez), "s:Perez Ana", "s:Docentes", "s:4001", "n:2", "n:27",
                                      "d:2026-02-27"}));
    // No overwrite question and no error box came up along the way.
    QVERIFY(boxes->calls().isEmpty());
}

void tst_informes::printsTheDebtorsWithSubtotals()
{
    seedTwoGroups();
    // PdfCapture must be set up before Command3 prints. takeLines then returns the printed text
    // line by line.
    PdfCapture capture;
    QVERIFY(capture.isValid());
    auto screen = openReports();
    press(screen.get(), "Command3");
    // Printing ended without any message box.
    QVERIFY(boxes->calls().isEmpty());
    const QStringList lines = capture.takeLines();
    const QString joined = lines.join(QLatin1Char('\n'));
    QVERIFY2(joined.contains(QStringLiteral("Listado de Deudores al día ")), qPrintable(joined));
    int subtotals = 0;
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("Perez Ana")))
            QVERIFY2(line.contains(QStringLiteral("27")) && line.contains(QStringLiteral("27/02/2026")), qPrintable(line));
        if (line.contains(QStringLiteral("Subtotal Docentes"))) {
            QVERIFY2(line.contains(QStringLiteral("30")), qPrintable(line));
            ++subtotals;
        }
        if (line.contains(QStringLiteral("Subtotal Alumnos")))
            ++subtotals;
    }
    // One subtotal line per group with debtors.
    QCOMPARE(subtotals, 2);
    // The total line; its amount may stand on the line below "Total: $".
    QVERIFY2(joined.contains(QStringLiteral("Total: $")) && joined.contains(QStringLiteral("30.3")), qPrintable(joined));
}

void tst_informes::printsTheTakings()
{
    const QDate hoy = QDate::currentDate();
    const int pan = db->addArticulo(QStringLiteral("1"), QStringLiteral("Pan"), QStringLiteral("12.50"));
    const int ana = db->addCliente(QStringLiteral("Perez Ana"), {}, QStringLiteral("Docentes"));
    // Three items paid today (37.5) and one sold today and unpaid (12.5).
    db->addLinea(ana, pan, QStringLiteral("2026-03-01"), QStringLiteral("3"), DateText::paymentDate(hoy));
    db->addLinea(ana, pan, DateText::saleDate(hoy), QStringLiteral("1"));
    PdfCapture capture;
    QVERIFY(capture.isValid());
    auto screen = openReports();
    press(screen.get(), "Command2");
    press(screen.get(), "Command3");
    QVERIFY(boxes->calls().isEmpty());
    const QStringList lines = capture.takeLines();
    const QString joined = lines.join(QLatin1Char('\n'));
    // The heading carries the day in the program's short date form.
    QVERIFY2(joined.contains(QStringLiteral("Caja del día ") + DateText::shortDate(hoy)), qPrintable(joined));
    bool customer = false, settled = false, sold = false;
    for (const QString& line : lines) {
        customer = customer || (line.contains(QStringLiteral("Perez Ana")) && line.contains(QStringLiteral("37.5")));
        settled = settled || (line.contains(QStringLiteral("Total cobrado")) && line.contains(QStringLiteral("37.5")));
        sold = sold || (line.contains(QStringLiteral("Ventas del día")) && line.contains(QStringLiteral("12.5")));
    }
    QVERIFY2(customer && settled && sold, qPrintable(joined));
}

void tst_informes::exportThatCannotBeWrittenIsReported()
{
    seedTwoGroups();
    auto screen = openReports();
    const QString path = home.filePath(QStringLiteral("no/such/folder/deudores.csv"));
    // exportTo reports the failure with false.
    QVERIFY(!screen->exportTo(path));
    QCOMPARE(boxes->calls().size(), 1);
    // The operator is told in one message box, which names the path.
    QVERIFY2(boxes->calls().first().text.startsWith(QStringLiteral("No se pudo guardar el archivo ") + path),
             qPrintable(boxes->calls().first().text));
    // No file, not even a partial one, is left behind.
    QVERIFY(!QFile::exists(path));
}

void tst_informes::printedRowsStayOnOneLine_data()
{
    QTest::addColumn<bool>("takings");
    QTest::newRow("debtors") << false;
    QTest::newRow("the day's takings") << true;
}

// The widest ordinary values: a name of 40 letters, a telephone of 15 characters, an amount of
// 999999.99. Every row prints on one line, and so does the total.
void tst_informes::printedRowsStayOnOneLine()
{
    QFETCH(bool, takings);
    const QDate hoy = QDate::currentDate();
    // The sizes are checked, so changing a sample value cannot quietly weaken the case.
    const QString nombre = QStringLiteral("Fernandez de la Torre, Maria Guadalupe A");
    QCOMPARE(nombre.size(), 40);
    const QString telefono = QStringLiteral("(0341) 455-1234");
    QCOMPARE(telefono.size(), 15);
    const int caro = db->addArticulo(QStringLiteral("1"), QStringLiteral("Equipo"), QStringLiteral("999999.99"));
    const int cliente = db->addCliente(nombre, telefono, QStringLiteral("Administración"));
    // Paid today for the takings view, or left unpaid for the debtors view, so the one item shows
    // in the list being printed.
    if (takings)
        db->addLinea(cliente, caro, QStringLiteral("2026-03-01"), QStringLiteral("1"), DateText::paymentDate(hoy));
    else
        db->addLinea(cliente, caro, QStringLiteral("2026-03-01"), QStringLiteral("1"));
    PdfCapture capture;
    QVERIFY(capture.isValid());
    auto screen = openReports();
    if (takings)
        press(screen.get(), "Command2");
    press(screen.get(), "Command3");
    QVERIFY(boxes->calls().isEmpty());
    const QStringList lines = capture.takeLines();
    const QString joined = lines.join(QLatin1Char('\n'));
    const QStringList row = takings ? QStringList{nombre, QStringLiteral("Administración"), QStringLiteral("999999.99")}
                                    : QStringList{nombre, QStringLiteral("Administración"), telefono,
                                                  QStringLiteral("999999.99"), QStringLiteral("01/03/2026")};
    bool rowSeen = false;
    for (const QString& line : lines) {
        // Every printed line holding the start of the name must also hold every other value of
        // that row. A row broken over two lines fails here.
        if (!line.contains(nombre.left(20)))
            continue;
        rowSeen = true;
        for (const QString& value : row)
            QVERIFY2(line.contains(value), qPrintable(value + QStringLiteral(" in: ") + line));
    }
    QVERIFY2(rowSeen, qPrintable(joined));
    // The headings on one line too.
    const QStringList headings = takings ? QStringList{QStringLiteral("Cliente"), QStringLiteral("Importe")}
                                         : QStringList{QStringLiteral("Nombre"), QStringLiteral("Teléfono"),
                                                       QStringLiteral("Art."), QStringLiteral("Debe"), QStringLiteral("Desde")};
    // Some single line must carry every heading.
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                         [&](const QString& line) {
                             return std::all_of(headings.cbegin(), headings.cend(),
                                                [&](const QString& heading) { return line.contains(heading); });
                         }),
             qPrintable(joined));
    // The total must stand whole on a line of its own.
    QVERIFY2(lines.contains(QStringLiteral("Total: $ 999999.99")), qPrintable(joined));
}

void tst_informes::exportDialogAndItsQuestionSpeakSpanish()
{
    // Spanish translations for Qt's own texts are installed into the running application.
    QVERIFY(QtTexts::installSpanish(qApp));
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    auto screen = openReports();
    // The proposed file is there already: saving over it asks first.
    QFile earlier(screen->proposedExportPath());
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("antes\n");
    earlier.close();

    QStringList dialogTexts;
    QString question;
    QStringList answers;
    QTimer askedPoll;
    askedPoll.setInterval(20);
    // Waits for the overwrite question, records its text and button texts, then answers it.
    connect(&askedPoll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        askedPoll.stop();
        question = box->text();
        for (const QAbstractButton* button : box->buttons())
            answers.append(button->text());
        box->reject();  // keeps the earlier file
    });
    QTimer dialogPoll;
    dialogPoll.setInterval(20);
    // Once the file dialog shows, it records the visible labels and buttons. askedPoll is started
    // before Return is pressed, because the question comes up inside that key press and must be
    // answered from within the question's own loop. The dialog is then rejected.
    connect(&dialogPoll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        dialogPoll.stop();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisibleTo(dialog) && !label->text().isEmpty())
                dialogTexts.append(label->text());
        for (const QAbstractButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisibleTo(dialog))
                dialogTexts.append(button->text());
        askedPoll.start();
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        dialog->reject();
    });
    dialogPoll.start();
    // Command4 opens the export dialog, and the two timers drive it from inside its loop.
    press(screen.get(), "Command4");
    QTRY_VERIFY(!QApplication::activeModalWidget());

    const QString shown = dialogTexts.join(QLatin1Char('|'));
    // No English text from the file dialog may show, neither alone nor followed by a colon.
    for (const QString& english : {QStringLiteral("Look in"), QStringLiteral("File name"), QStringLiteral("&Save"),
                                   QStringLiteral("Cancel"), QStringLiteral("Files of type")})
        QVERIFY2(!dialogTexts.contains(english) && !shown.contains(english + QLatin1Char(':')), qPrintable(shown));
    QVERIFY2(dialogTexts.contains(QStringLiteral("Ver en:")), qPrintable(shown));
    QVERIFY2(dialogTexts.contains(QStringLiteral("&Nombre de fichero:")), qPrintable(shown));
    QVERIFY2(dialogTexts.contains(QStringLiteral("&Guardar")), qPrintable(shown));
    QVERIFY2(dialogTexts.contains(QStringLiteral("Cancelar")), qPrintable(shown));
    QVERIFY2(question.contains(QStringLiteral("ya existe")), qPrintable(question));
    QVERIFY2(answers.contains(QStringLiteral("&Sí")) && answers.contains(QStringLiteral("&No")),
             qPrintable(answers.join(QLatin1Char('|'))));
    // The file is reopened and must still hold only what was written before the dialog.
    QCOMPARE(earlier.open(QIODevice::ReadOnly) ? earlier.readAll() : QByteArray(), QByteArray("antes\n"));

    // A text box's own menu.
    QLineEdit typed;
    // createStandardContextMenu gives the caller a menu to own, so unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(typed.createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text().section(QLatin1Char('\t'), 0, 0));  // without the shortcut
    QVERIFY2(entries.contains(QStringLiteral("&Copiar")) && entries.contains(QStringLiteral("&Pegar")),
             qPrintable(entries.join(QLatin1Char('|'))));
}

QTEST_MAIN(tst_informes)
#include "tst_informes.moc"
