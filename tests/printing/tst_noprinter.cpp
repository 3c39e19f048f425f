// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "catalogue/articulos.h"
#include "db/module1.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"
#include "printing/frame/printtarget.h"
#include "printing/paidtodaystatement.h"
#include "printing/pricelist.h"
#include "printing/unpaidstatement.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs with no default printer: the print system is pointed at a server that does not exist
// (see main below), so it knows no printer at all, whatever this machine has set up.
class tst_noprinter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Points every listing at the default printer, which main has made impossible to find.
    void initTestCase();
    void init();
    void cleanup();

    void noPrinterIsFound();
    void everyListingTellsTheOperatorAndGoesOn();
    void printButtonsTellTheOperatorAndTheScreenStays();

private:
    // Made fresh for each test function in init and dropped in cleanup.
    std::unique_ptr<TestDatabase> db_;
};

void tst_noprinter::initTestCase()
{
    PrintTarget::printToDefaultPrinter();
}

void tst_noprinter::init()
{
    db_ = std::make_unique<TestDatabase>();
}

void tst_noprinter::cleanup()
{
    db_.reset();
    // Restores the default-printer target, since everyListingTellsTheOperatorAndGoesOn switches it
    // to a PDF file.
    PrintTarget::printToDefaultPrinter();
}

void tst_noprinter::noPrinterIsFound()
{
    // Confirms that main's environment took effect: no default printer and no printer names at
    // all.
    QVERIFY(QPrinterInfo::defaultPrinter().isNull());
    QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());

    ListingFrame frame(QStringLiteral("Sin impresora"), {{4, QStringLiteral("Cabecera")}});
    const PrintDocument document = frame.document();
    // The print result is false, and its message explains why.
    const PrintResult result = PrintJob(document).print();
    QVERIFY(!result);
    QVERIFY(result.message().contains(QStringLiteral("No hay ninguna impresora disponible")));
}

void tst_noprinter::everyListingTellsTheOperatorAndGoesOn()
{
    const int perez = db_->addCliente(QStringLiteral("Perez, Juan"));
    QList<QStringList> articles;
    articles << QString(QStringLiteral("1\t7790001\tAlfajor\t12.5")).split(QLatin1Char('\t'));
    QList<QStringList> account;
    account << QString(QStringLiteral("05/03/2026\t   Alfajor\t2\t12.5\t25")).split(QLatin1Char('\t'));

    MessageRecorder boxes;
    PaidTodayStatement paid(QString::number(perez), QStringLiteral("Perez, Juan"));
    // None of the three listings prints; each returns the same message.
    const QList<PrintResult> results{PriceList(articles).print(),
                                     UnpaidStatement(account, QStringLiteral("Perez, Juan"), QStringLiteral("25")).print(),
                                     paid.print()};
    for (const PrintResult& result : results) {
        QVERIFY(!result);
        QCOMPARE(result.message(), QStringLiteral("No hay ninguna impresora disponible: el sistema no tiene una "
                                                  "impresora predeterminada.\nEl listado no se imprimió."));
    }
    // The listings leave telling the operator to the screens.
    QVERIFY(boxes.calls().isEmpty());

    // The program goes on: the same listing prints once there is somewhere to print.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("listado.pdf"));
    PrintTarget::printToPdf(file);
    QVERIFY(PriceList(articles).print());
    // The same articles, printed to a file, give a file with content.
    QVERIFY(QFileInfo(file).size() > 0);
    QVERIFY(boxes.calls().isEmpty());
}

void tst_noprinter::printButtonsTellTheOperatorAndTheScreenStays()
{
    const int perez = db_->addCliente(QStringLiteral("Perez, Juan"));
    const int alfajor = db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Alfajor"), QStringLiteral("12.50"));
    db_->addLinea(perez, alfajor, QStringLiteral("2026-03-02"), QStringLiteral("2"));

    MessageRecorder boxes;
    articulos articles;
    articles.show();
    QVERIFY(QTest::qWaitForWindowExposed(&articles));
    // One click on the print button raises one box, and the articles screen stays open.
    QTest::mouseClick(articles.findChild<QPushButton*>(QStringLiteral("Command5")), Qt::LeftButton);
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY(articles.isVisible());
    articles.Command1_Click();

    saldos account(Customer{QString::number(perez), QStringLiteral("Perez, Juan")});
    account.show();
    QVERIFY(QTest::qWaitForWindowExposed(&account));
    QTest::mouseClick(account.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    QTest::mouseClick(account.findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    // The two print buttons on the account screen add one box each, bringing the count from 1 to
    // 3.
    QCOMPARE(boxes.calls().size(), 3);
    for (const MsgBoxCall& call : boxes.calls()) {
        QVERIFY(call.text.startsWith(QStringLiteral("No hay ninguna impresora disponible")));
        QCOMPARE(call.style, int(MsgBox::Critical));
        QCOMPARE(call.title, QStringLiteral("Tarquel"));
    }
    QVERIFY(account.isVisible());

    // The screen goes on working: a payment still settles the item.
    QTest::keyClicks(account.findChild<QLineEdit*>(QStringLiteral("ingresar")), QStringLiteral("25"));
    QTest::mouseClick(account.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(account.findChild<QLineEdit*>(QStringLiteral("debe"))->text(), QStringLiteral("0"));
}

// Its own main, so the environment can be set before QApplication exists.
int main(int argc, char** argv)
{
    // The print system reads these once, the first time a printer is asked for: set them before.
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/tarquel-no-cups.sock"));
    // PRINTER and LPDEST name a default destination to the CUPS client, so both are removed.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    QApplication app(argc, argv);
    tst_noprinter test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_noprinter.moc"
