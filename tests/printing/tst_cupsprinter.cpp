// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/printtarget.h"
#include "printing/pricelist.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/pdfreadback.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// Prints on the machine's real default printer through CUPS and follows the job in the
// scheduler until it has completed. Needs a running CUPS scheduler with a default printer
// (scripts/cups-test-printer.sh sets one up as root); skipped otherwise.
class tst_cupsprinter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void priceListPrintsOnTheDefaultPrinter();

private:
    // Job id and state ("pending", "processing", "completed", "canceled", ...) of every job the
    // printer knows; empty on failure.
    std::optional<QMap<int, QString>> jobs() const;
    static QString output(const QString& program, const QStringList& arguments, bool* ok = nullptr);

    QString printer_;
    QTemporaryDir dir_;
};

QString tst_cupsprinter::output(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    // CUPS's tools answer in the system's language; the checks read their English words.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
                          && process.exitCode() == 0;
    if (ok)
        *ok = finished;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void tst_cupsprinter::initTestCase()
{
    PrintTarget::printToDefaultPrinter();
    if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty())
        QSKIP("lpstat is not installed (package cups-client): no CUPS to print on");
    if (!output(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains(QStringLiteral("is running")))
        QSKIP("no CUPS scheduler is reachable; as root, scripts/cups-test-printer.sh starts one with a test queue");
    printer_ = QPrinterInfo::defaultPrinterName();
    if (printer_.isEmpty())
        QSKIP("CUPS has no default printer; as root, scripts/cups-test-printer.sh makes a cups-pdf queue the default");
    if (QStandardPaths::findExecutable(QStringLiteral("ipptool")).isEmpty())
        QSKIP("ipptool is not installed (package cups-ipp-utils): the state of the job cannot be followed");
    QVERIFY(dir_.isValid());
    QVERIFY2(jobs().has_value(), "the scheduler does not answer for the default printer over IPP on localhost");
}

std::optional<QMap<int, QString>> tst_cupsprinter::jobs() const
{
    const QString request = dir_.filePath(QStringLiteral("jobs.test"));
    QFile file(request);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly))
            return std::nullopt;
        file.write("{\n"
                   "  NAME \"Jobs\"\n"
                   "  OPERATION Get-Jobs\n"
                   "  GROUP operation-attributes-tag\n"
                   "  ATTR charset attributes-charset utf-8\n"
                   "  ATTR language attributes-natural-language en\n"
                   "  ATTR uri printer-uri $uri\n"
                   "  ATTR keyword which-jobs all\n"
                   "  ATTR keyword requested-attributes job-id,job-state\n"
                   "  STATUS successful-ok\n"
                   "  DISPLAY job-id\n"
                   "  DISPLAY job-state\n"
                   "}\n");
        file.close();
    }
    bool ok = false;
    const QString csv = output(QStringLiteral("ipptool"),
                               {QStringLiteral("-c"), QStringLiteral("ipp://localhost/printers/") + printer_, request}, &ok);
    if (!ok)
        return std::nullopt;
    QMap<int, QString> result;
    for (const QString& line : csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(','));
        bool isNumber = false;
        const int id = fields.value(0).toInt(&isNumber);
        if (isNumber)
            result.insert(id, fields.value(1).trimmed());
    }
    return result;
}

void tst_cupsprinter::priceListPrintsOnTheDefaultPrinter()
{
    const std::optional<QMap<int, QString>> before = jobs();
    QVERIFY(before);
    const int lastJobBefore = before->isEmpty() ? 0 : before->lastKey();

    const QString code = QUuid::createUuid().toString(QUuid::Id128).left(12);
    QList<QStringList> grid;
    grid << QString(QStringLiteral("1\t") + code + QStringLiteral("\tAlfajor triple\t12.5")).split(QLatin1Char('\t'));
    MessageRecorder boxes;
    QVERIFY(PriceList(grid).print());
    QVERIFY(boxes.calls().isEmpty());

    // The new job, followed until the scheduler has finished with it. (The scheduler does not
    // tell an anonymous asker the names of jobs, so the job is known by its number.)
    QMap<int, QString> added;
    QElapsedTimer waited;
    waited.start();
    for (bool finished = false; !finished && waited.elapsed() < 90000;) {
        const std::optional<QMap<int, QString>> now = jobs();
        QVERIFY(now);
        added.clear();
        for (auto it = now->upperBound(lastJobBefore); it != now->end(); ++it)
            added.insert(it.key(), it.value());
        finished = !added.isEmpty();
        for (const QString& state : added)
            finished &= state != QLatin1String("pending") && state != QLatin1String("pending-held")
                        && state != QLatin1String("processing");
        if (!finished)
            QTest::qWait(250);
    }
    QVERIFY2(!added.isEmpty(), "no job reached the default printer");
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        QVERIFY2(it.value() == QLatin1String("completed"),
                 qPrintable(QStringLiteral("job %1 ended %2").arg(it.key()).arg(it.value())));
    const int job = added.firstKey();

    // A cups-pdf queue leaves the printed page in the user's PDF folder. Its driver redraws the
    // text in fonts of its own whose letters cannot be read back, but the shape of the listing
    // stays: the title (7 words), the headings (3) and the one row (4), the row under its headings.
    const QStringList printed = QDir(QDir::homePath() + QStringLiteral("/PDF"))
                                    .entryList({QStringLiteral("*job_") + QString::number(job) + QStringLiteral(".pdf")});
    if (printed.isEmpty()) {
        qInfo("the queue \"%s\" leaves no PDF file in ~/PDF; the completed job is the proof", qPrintable(printer_));
        return;
    }
    const QString printedFile = QDir::homePath() + QStringLiteral("/PDF/") + printed.first();
    PdfReadback pdf;
    QVERIFY(pdf.load(printedFile));
    QFile::remove(printedFile);
    QCOMPARE(pdf.pages(), 1);
    QList<QList<PdfWord>> lines;
    for (const PdfWord& word : pdf.words()) {
        if (lines.isEmpty() || qAbs(lines.last().first().y - word.y) > 1.0)
            lines.append(QList<PdfWord>{});
        lines.last().append(word);
    }
    QList<qsizetype> wordsPerLine;
    for (const QList<PdfWord>& line : lines)
        wordsPerLine.append(line.size());
    QCOMPARE(wordsPerLine, (QList<qsizetype>{7, 3, 4}));
    const QList<PdfWord>& headings = lines[1];
    const QList<PdfWord>& row = lines[2];
    QVERIFY(qAbs(row.first().x - headings.first().x) < 0.5);
    QVERIFY(qAbs(row.last().x - headings.last().x) < 0.5);
    QVERIFY(lines[0].first().x > headings.first().x);
}

QTEST_MAIN(tst_cupsprinter)
#include "tst_cupsprinter.moc"
