// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "catalogue/articulos.h"
#include "db/module1.h"
#include "printing/frame/printjob.h"
#include "printing/frame/printtarget.h"
#include "printing/pricelist.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/pdfreadback.h"
#include "tests/support/printedpage.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testqueue.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace ScreenDriver;

// Printers that fail, each in a CUPS queue of its own made for the test (see TestQueue): one
// that refuses jobs, one that is stopped, one whose filter fails, one whose paper has a wide
// unprintable border on one side. Needs a running CUPS scheduler and the right to add queues
// (root); skipped otherwise.
class tst_printerfaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void refusingPrinterIsReportedAndTheProgramGoesOn_data();
    void refusingPrinterIsReportedAndTheProgramGoesOn();
    void jobFailingInTheSpoolerIsReported_data();
    void jobFailingInTheSpoolerIsReported();
    void widePrinterBorderOnOneSideKeepsTheOtherMargins();

private:
    std::unique_ptr<TestDatabase> db_;
};

namespace {
const QString notPrinted = QStringLiteral("\nEl listado no se imprimió.");
}

void tst_printerfaults::initTestCase()
{
    const QString why = TestQueue::unavailable();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    TestQueue probe(TestQueue::Filter::PassesThrough);
    if (!probe.isValid())
        QSKIP("no print queue can be added here (lpadmin needs root or the lpadmin group)");
    PrintTarget::printToDefaultPrinter();
    // Long enough for the spooler to finish with a job on a busy machine: a job that fails
    // is always seen failing, and one that prints is seen done.
    PrintJob::setSpoolerWatch(std::chrono::seconds(60));
}

void tst_printerfaults::init()
{
    db_ = std::make_unique<TestDatabase>();
}

void tst_printerfaults::cleanup()
{
    db_.reset();
}

void tst_printerfaults::refusingPrinterIsReportedAndTheProgramGoesOn_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("told");
    QTest::newRow("rejects jobs") << false << QStringLiteral("fuera de servicio")
                                  << QStringLiteral(" no acepta trabajos: fuera de servicio");
    QTest::newRow("stopped") << true << QStringLiteral("sin papel") << QStringLiteral(" está detenida: sin papel");
}

void tst_printerfaults::refusingPrinterIsReportedAndTheProgramGoesOn()
{
    QFETCH(bool, stopped);
    QFETCH(QString, reason);
    QFETCH(QString, told);

    TestQueue queue(TestQueue::Filter::PassesThrough);
    QVERIFY(queue.isValid());
    QVERIFY(stopped ? queue.stop(reason) : queue.reject(reason));
    const int perez = db_->addCliente(QStringLiteral("Perez, Juan"));
    const int alfajor = db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Alfajor"), QStringLiteral("12.50"));
    db_->addLinea(perez, alfajor, QStringLiteral("2026-03-02"), QStringLiteral("2"));

    // Every print button tells the operator why, and its screen stays.
    MessageRecorder boxes;
    articulos articles;
    QVERIFY(showActive(articles));
    press(&articles, "Command5");
    QVERIFY(articles.isVisible());
    saldos account(Customer{QString::number(perez), QStringLiteral("Perez, Juan")});
    QVERIFY(showActive(account));
    press(&account, "Command3");
    press(&account, "Command4");
    QVERIFY(account.isVisible());
    QCOMPARE(boxes.calls().size(), 3);
    for (const MsgBoxCall& call : boxes.calls()) {
        QCOMPARE(call.text, QStringLiteral("La impresora ") + queue.name() + told + notPrinted);
        QCOMPARE(call.style, int(MsgBox::Critical));
        QCOMPARE(call.title, QStringLiteral("Tarquel"));
    }
    // Nothing was handed over to wait in the queue.
    QVERIFY(queue.jobsNotDone().isEmpty());
    QVERIFY(queue.jobsCompleted().isEmpty());

    // Once the printer takes jobs again the same buttons print.
    QVERIFY(stopped ? queue.start() : queue.accept());
    press(&articles, "Command5");
    press(&account, "Command3");
    QCOMPARE(boxes.calls().size(), 3);
    QCOMPARE(queue.jobsCompleted().size(), 2);
    QVERIFY(queue.jobsNotDone().isEmpty());
    account.close();
    articles.close();
}

void tst_printerfaults::jobFailingInTheSpoolerIsReported_data()
{
    QTest::addColumn<bool>("filterFails");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("stopWhileWaiting");
    QTest::addColumn<QString>("told");
    // A filter that fails never stops the printer: whatever the error policy, the job is
    // dropped or kept to be tried again later.
    const QString failed = QStringLiteral(" no pudo imprimir el listado: Filter failed");
    QTest::newRow("spooler drops the job")
        << true << QStringLiteral("printer-error-policy=abort-job") << false << failed;
    QTest::newRow("spooler would try again later")
        << true << QStringLiteral("printer-error-policy=retry-job") << false << failed;
    QTest::newRow("printer stopped while the job waits")
        << false << QStringLiteral("job-hold-until-default=indefinite") << true
        << QStringLiteral(" se detuvo: atasco de papel");
}

void tst_printerfaults::jobFailingInTheSpoolerIsReported()
{
    QFETCH(bool, filterFails);
    QFETCH(QString, setting);
    QFETCH(bool, stopWhileWaiting);
    QFETCH(QString, told);

    TestQueue queue(filterFails ? TestQueue::Filter::Fails : TestQueue::Filter::PassesThrough);
    QVERIFY(queue.isValid());
    QVERIFY(queue.set(setting));

    // An administrator stops the printer once the job is in its queue.
    QProcess administrator;
    if (stopWhileWaiting) {
        const QString name = queue.name();
        administrator.start(QStringLiteral("bash"),
                            {QStringLiteral("-c"),
                             QStringLiteral("export PATH=$PATH:/usr/sbin:/sbin; "
                                            "until lpstat -o %1 | grep -q '^%1-'; do sleep 0.05; done; "
                                            "cupsdisable -r 'atasco de papel' %1")
                                 .arg(name)});
        QVERIFY(administrator.waitForStarted());
    }

    QList<QStringList> grid;
    grid << QString(QStringLiteral("1\t7790001\tAlfajor\t12.5")).split(QLatin1Char('\t'));
    MessageRecorder boxes;
    const PrintResult result = PriceList(grid).print();
    if (stopWhileWaiting) {
        QVERIFY(administrator.waitForFinished(60000));
        QCOMPARE(administrator.exitCode(), 0);
    }
    QVERIFY(!result);
    QCOMPARE(result.message(), QStringLiteral("La impresora ") + queue.name() + told + notPrinted);
    QVERIFY(boxes.calls().isEmpty());
    // The failed job does not stay behind to come out later, after the operator was told it
    // was not printed.
    QVERIFY(queue.jobsNotDone().isEmpty());
}

void tst_printerfaults::widePrinterBorderOnOneSideKeepsTheOtherMargins()
{
    // A4 whose printer cannot print on the right 75 points (26.5 mm); 18 points elsewhere.
    TestQueue queue(TestQueue::Filter::PassesThrough, QStringLiteral("18 18 520 824"));
    QVERIFY(queue.isValid());
    // Jobs wait in the queue, where the file handed over can be read back.
    QVERIFY(queue.set(QStringLiteral("job-hold-until-default=indefinite")));

    const QString description = QStringLiteral("Caja de bombones surtidos con relleno de dulce de leche, almendras "
                                               "tostadas y nueces, presentada en estuche de madera para regalo");
    const QString price = QStringLiteral("1234567890123.25");
    QList<QStringList> grid;
    grid << QString(QStringLiteral("1\t7790001\t") + description + QLatin1Char('\t') + price).split(QLatin1Char('\t'));
    const std::chrono::milliseconds watch = PrintJob::spoolerWatch();
    PrintJob::setSpoolerWatch(std::chrono::milliseconds(0));
    const PrintResult result = PriceList(grid).print();
    PrintJob::setSpoolerWatch(watch);
    QVERIFY2(result, qPrintable(result.message()));

    const QList<int> jobs = queue.jobsNotDone();
    QCOMPARE(jobs.size(), 1);
    const QString spooled = QStringLiteral("/var/spool/cups/d%1-001").arg(jobs.first(), 5, 10, QLatin1Char('0'));
    if (!QFileInfo(spooled).isReadable())
        QSKIP("the scheduler's spool folder cannot be read here");
    PdfReadback pdf;
    QVERIFY(pdf.load(spooled));
    QVERIFY(!pdf.words().isEmpty());

    // The program's margins where the printer needs less, the printer's where it needs more.
    constexpr double mm = 72.0 / 25.4;
    const double left = 15 * mm;
    const double right = 595.276 - 75;
    const double top = 12 * mm;
    QString printed;
    for (const PdfWord& word : pdf.words()) {
        QVERIFY2(word.x > left - 0.5, qPrintable(word.text));
        QVERIFY2(word.xMax < right + 0.5, qPrintable(word.text));
        QVERIFY2(word.y > top - 0.5, qPrintable(word.text));
        printed += word.text;
    }
    // Column 4 counted from the program's left margin, not from the printer's narrower border.
    QVERIFY(PrintedPage::startsAt(pdf.find(QStringLiteral("7790001")).x, 4, 10));
    // Everything there, the price whole.
    QVERIFY(printed.contains(QString(description).remove(QLatin1Char(' '))));
    QCOMPARE(pdf.findAll(price).size(), 1);
}

QTEST_MAIN(tst_printerfaults)
#include "tst_printerfaults.moc"
