// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/linefitter.h"
#include "printing/frame/listingframe.h"
#include "printing/frame/printjob.h"
#include "printing/frame/printtarget.h"
#include "printing/frame/printvalue.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/pdfreadback.h"
#include "tests/support/printedpage.h"

#include <QDate>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using PrintedPage::columnWidth;
using PrintedPage::columnX;
using PrintedPage::lineHeight;
using PrintedPage::printableArea;

// Prints listings into a PDF and reads them back, checking by position where the title, headings,
// rows and total land, how rows flow onto new pages, how database values are written, how a failed
// job is reported and how LineFitter splits and places text.
class tst_printframe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void titleHeadingsAndRowsAtTheirColumns();
    void columnRule_data();
    void columnRule();
    void longListingContinuesOnNewPages();
    void databaseValues_data();
    void databaseValues();
    void failedPrinterPrintsNothingAndTellsTheOperator();
    void lineFitter_data();
    void lineFitter();

private:
    QString printed(const PrintDocument& document);

    std::unique_ptr<QTemporaryDir> dir_;
};

// Each case gets a temporary folder of its own for the PDF it prints.
void tst_printframe::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void tst_printframe::cleanup()
{
    // The print target is process-wide; it is set back before the folder is removed, so no later
    // case prints into a folder that is gone.
    PrintTarget::printToDefaultPrinter();
    dir_.reset();
}

// Prints the document into a PDF file of the test's folder and returns its path.
QString tst_printframe::printed(const PrintDocument& document)
{
    const QString file = dir_->filePath(QStringLiteral("job.pdf"));
    // Removed first so that, if the job fails, a file left by an earlier print cannot be read as
    // this one.
    QFile::remove(file);
    PrintTarget::printToPdf(file);
    const PrintResult result = PrintJob(document).print();
    // A failure only goes to the test log; the path is returned either way.
    if (!result)
        qWarning() << result.message();
    return file;
}

void tst_printframe::titleHeadingsAndRowsAtTheirColumns()
{
    ListingFrame frame(QStringLiteral("Titulo de prueba"),
                       {{4, QStringLiteral("Uno")}, {20, QStringLiteral("Dos")}, {60, QStringLiteral("Tres")}});
    frame.addRow({{4, QStringLiteral("a1")}, {20, QStringLiteral("b1")}, {60, QStringLiteral("c1")}});
    // "a2" ends well before column 9, so "nueve" stays on the same line (checked below at equal
    // y).
    frame.addRow({{4, QStringLiteral("a2")}, {9, QStringLiteral("nueve")}});
    // Printed as the line "Total: $ 12.5".
    frame.setTotal(QStringLiteral("12.5"));

    PdfReadback pdf;
    QVERIFY(pdf.load(printed(frame.document())));
    QCOMPARE(pdf.pages(), 1);

    const PdfWord title = pdf.find(QStringLiteral("Titulo de prueba"));
    const PdfWord one = pdf.find(QStringLiteral("Uno"));
    const PdfWord two = pdf.find(QStringLiteral("Dos"));
    const PdfWord three = pdf.find(QStringLiteral("Tres"));
    const PdfWord a1 = pdf.find(QStringLiteral("a1"));
    const PdfWord b1 = pdf.find(QStringLiteral("b1"));
    const PdfWord c1 = pdf.find(QStringLiteral("c1"));
    const PdfWord a2 = pdf.find(QStringLiteral("a2"));
    const PdfWord nine = pdf.find(QStringLiteral("nueve"));
    // "Total: $ 12.5" at column 62 in 14 points would run into the right margin: the whole
    // line moves left, to end at the margin, rather than leave its amount on the next line.
    const PdfWord total = pdf.find(QStringLiteral("Total: $ 12.5"));
    // On a missing word the whole read-back layout is shown.
    for (const PdfWord& word : {title, one, two, three, a1, b1, c1, a2, nine, total})
        QVERIFY2(!word.text.isEmpty(), qPrintable(pdf.layout()));

    // Columns in average character widths of the 10-point font, from the left margin.
    QVERIFY(qAbs(one.x - columnX(4, 10)) < 0.5);
    QVERIFY(qAbs(two.x - columnX(20, 10)) < 0.5);
    QVERIFY(qAbs(three.x - columnX(60, 10)) < 0.5);
    QVERIFY(qAbs(a1.x - one.x) < 0.5);
    QVERIFY(qAbs(b1.x - two.x) < 0.5);
    QVERIFY(qAbs(c1.x - three.x) < 0.5);
    QVERIFY(qAbs(nine.x - columnX(9, 10)) < 0.5);

    // The title and the total are laid out in 14-point columns: column 9 of the title lies
    // further right than column 9 of the 10-point lines.
    QVERIFY(qAbs(title.x - columnX(9, 14)) < 0.5);
    QVERIFY(title.x > nine.x + 2 * columnWidth(10));
    QVERIFY(total.x < columnX(62, 14));
    // The total's right end lies on the printable area's right edge, within one point.
    QVERIFY(qAbs(total.x + PrintedPage::textWidth(QStringLiteral("Total: $ 12.5"), 14) - PrintedPage::printableArea().right()) < 1);
    QVERIFY(title.yMax - title.y > one.yMax - one.y);
    QVERIFY(total.yMax - total.y > one.yMax - one.y);

    // From the top: an empty 14-point line, the title, three empty lines, the headings, an
    // empty line, the rows one a line, an empty line, the total.
    const double line10 = lineHeight(10);
    const double line14 = lineHeight(14);
    // Above the title is room for one empty 14-point line.
    QVERIFY(title.y > line14 * 0.9);
    QVERIFY(qAbs((one.y - title.y) - (line14 + 3 * line10)) < line10 * 0.5);
    // Two 10-point lines down from the headings: the empty line, then the first row.
    QVERIFY(qAbs((a1.y - one.y) - 2 * line10) < 0.5);
    QVERIFY(qAbs((a2.y - a1.y) - line10) < 0.5);
    QVERIFY(qAbs(nine.y - a2.y) < 0.5);
    // Between the last row and the total is one empty line, with half a line of tolerance since
    // the total uses the taller font.
    QVERIFY(qAbs((total.y - a2.y) - 2 * line10) < line10 * 0.5);
}

void tst_printframe::columnRule_data()
{
    QTest::addColumn<QList<PrintItem>>("row");
    // For every item: how many lines below the row's first line it lands.
    QTest::addColumn<QList<int>>("lineOffsets");

    // At column 20 this name reaches past column 60, where the next item should start.
    const QString longName = QStringLiteral("Nombre_muy_largo_que_pasa_la_columna_sesenta_y_sigue_un_poco_mas_alla");
    QTest::newRow("items in their columns") << QList<PrintItem>{{4, QStringLiteral("x1")}, {20, QStringLiteral("x2")}, {60, QStringLiteral("x3")}}
                                            << QList<int>{0, 0, 0};
    QTest::newRow("long name pushes the rest to the next line")
        << QList<PrintItem>{{4, QStringLiteral("x1")}, {20, longName}, {60, QStringLiteral("x3")}, {70, QStringLiteral("x4")}}
        << QList<int>{0, 0, 1, 1};
    // An item whose column lies left of where the line already reaches goes one line down, still
    // at its own column.
    QTest::newRow("column already passed")
        << QList<PrintItem>{{60, QStringLiteral("x1")}, {20, QStringLiteral("x2")}} << QList<int>{0, 1};
    // Each repeat of a column finds it taken and goes one more line down: offsets 0, 1, 2.
    QTest::newRow("same column twice")
        << QList<PrintItem>{{20, QStringLiteral("x1")}, {20, QStringLiteral("x2")}, {20, QStringLiteral("x3")}}
        << QList<int>{0, 1, 2};
}

void tst_printframe::columnRule()
{
    QFETCH(QList<PrintItem>, row);
    QFETCH(QList<int>, lineOffsets);

    ListingFrame frame(QStringLiteral("Regla"), {{4, QStringLiteral("Cabecera")}});
    frame.addRow(row);
    frame.addRow({{4, QStringLiteral("siguiente")}});

    PdfReadback pdf;
    QVERIFY(pdf.load(printed(frame.document())));
    const double line10 = lineHeight(10);
    const PdfWord first = pdf.find(row.first().text);
    QVERIFY2(!first.text.isEmpty(), qPrintable(pdf.layout()));
    for (qsizetype i = 0; i < row.size(); ++i) {
        const PdfWord word = pdf.find(row[i].text);
        QVERIFY2(!word.text.isEmpty(), qPrintable(row[i].text));
        // An item moved down keeps its own column.
        QVERIFY2(qAbs(word.x - columnX(row[i].column, 10)) < 0.5, qPrintable(row[i].text));
        QVERIFY2(qAbs((word.y - first.y) - lineOffsets[i] * line10) < 0.5, qPrintable(row[i].text));
    }
    // The next row starts on the line after the last one used.
    const PdfWord next = pdf.find(QStringLiteral("siguiente"));
    // With offsets {0, 1, 2}, "siguiente" stands 3 lines below the row's first line.
    QVERIFY(qAbs((next.y - first.y) - (lineOffsets.last() + 1) * line10) < 0.5);
}

void tst_printframe::longListingContinuesOnNewPages()
{
    ListingFrame frame(QStringLiteral("Listado largo"),
                       {{4, QStringLiteral("Numero")}, {20, QStringLiteral("Texto")}});
    const int rows = 150;
    for (int i = 1; i <= rows; ++i)
        frame.addRow({{4, QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'))}, {20, QStringLiteral("fila")}});
    frame.setTotal(QStringLiteral("150"));

    PdfReadback pdf;
    QVERIFY(pdf.load(printed(frame.document())));
    // 150 rows of 10-point lines take at least three pages.
    QVERIFY(pdf.pages() >= 3);

    // Title, headings and total once each; no page number anywhere.
    QCOMPARE(pdf.findAll(QStringLiteral("Listado largo")).size(), 1);
    QCOMPARE(pdf.findAll(QStringLiteral("Numero")).size(), 1);
    QCOMPARE(pdf.findAll(QStringLiteral("Texto")).size(), 1);
    QCOMPARE(pdf.find(QStringLiteral("Listado largo")).page, 1);
    QCOMPARE(pdf.find(QStringLiteral("Total: $ 150")).page, pdf.pages());
    // Counted as blank-separated words: title 2, headings 2, 2 per row and 3 in the total line,
    // 307 in all, so the pages carry nothing else.
    QCOMPARE(pdf.words().size(), 2 + 2 + 2 * rows + 3);

    // Every row once, in order, each page filled from its top.
    const double line10 = lineHeight(10);
    PdfWord previous;
    int firstRowOfPage = 0;
    for (int i = 1; i <= rows; ++i) {
        const QString number = QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'));
        const PdfWord word = pdf.find(number);
        QVERIFY2(!word.text.isEmpty(), qPrintable(number));
        QVERIFY(qAbs(word.x - columnX(4, 10)) < 0.5);
        // On the same page each row is exactly one line below the one before.
        if (i > 1 && word.page == previous.page) {
            QVERIFY(qAbs((word.y - previous.y) - line10) < 0.5);
        } else if (i > 1) {
            QCOMPARE(word.page, previous.page + 1);
            // The first row of a new page stands at the top margin.
            QVERIFY2(word.y < printableArea().top() + line10 * 0.5, qPrintable(number));
            // The page before was full: one more line would not have fitted.
            QVERIFY(previous.y + 2 * line10 > printableArea().bottom());
            // Counts page breaks between rows.
            ++firstRowOfPage;
        }
        previous = word;
    }
    // One break fewer than pages means every page after the first starts with a row, so the total,
    // which is on the last page, never stands alone there.
    QCOMPARE(firstRowOfPage, pdf.pages() - 1);
}

void tst_printframe::databaseValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("isDate");
    QTest::addColumn<QString>("expected");
    // A positive number gets a blank on each side and loses its trailing zeros; a negative one
    // starts with its minus and keeps only the blank after it.
    QTest::newRow("decimal with trailing zeros") << QVariant(QStringLiteral("12.50")) << false << " 12.5 ";
    QTest::newRow("whole decimal") << QVariant(QStringLiteral("3.000")) << false << " 3 ";
    QTest::newRow("zero") << QVariant(QStringLiteral("0.00")) << false << " 0 ";
    QTest::newRow("negative keeps no blank before") << QVariant(QStringLiteral("-7.25")) << false << "-7.25 ";
    QTest::newRow("integer") << QVariant(42) << false << " 42 ";
    // A null value prints nothing, not even blanks.
    QTest::newRow("null number") << QVariant() << false << "";
    // Dates print as day/month/year with two-digit day and month.
    QTest::newRow("date") << QVariant(QDate(2005, 3, 7)) << true << "07/03/2005";
    QTest::newRow("date at year end") << QVariant(QDate(2026, 12, 31)) << true << "31/12/2026";
}

void tst_printframe::databaseValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, isDate);
    QFETCH(QString, expected);
    // The row's isDate picks which formatter is checked.
    QCOMPARE(isDate ? PrintValue::date(value) : PrintValue::number(value), expected);
}

void tst_printframe::failedPrinterPrintsNothingAndTellsTheOperator()
{
    ListingFrame frame(QStringLiteral("No sale"), {{4, QStringLiteral("Cabecera")}});
    const PrintDocument document = frame.document();
    // The folder does not exist, so the job cannot be written.
    const QString unwritable = dir_->filePath(QStringLiteral("no-such-folder/job.pdf"));
    PrintTarget::printToPdf(unwritable);

    MessageRecorder boxes;
    const PrintResult result = PrintJob(document).print();
    QVERIFY(!result);
    // Nothing is created, so no partial listing is left behind.
    QVERIFY(!QFile::exists(unwritable));
    QVERIFY(result.message().contains(QStringLiteral("no aceptó el trabajo de impresión")));
    QVERIFY(result.message().contains(QStringLiteral("El listado no se imprimió.")));
    // Telling the operator is the screen's business.
    QVERIFY(boxes.calls().isEmpty());

    // The program goes on: the next job prints.
    PdfReadback pdf;
    // printed() points the target at a writable file, and the same document then prints.
    QVERIFY(pdf.load(printed(document)));
    QVERIFY(!pdf.find(QStringLiteral("No sale")).text.isEmpty());
    QVERIFY(boxes.calls().isEmpty());
}

void tst_printframe::lineFitter_data()
{
    QTest::addColumn<QString>("text");
    // The room between the item's column and the right margin, given as the text that just
    // fits in it; where the line is printed to, relative to the column (negative: before it).
    QTest::addColumn<QString>("room");
    QTest::addColumn<double>("printedTo");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QList<bool>>("newLines");
    QTest::addColumn<bool>("endsAtMargin");

    QTest::newRow("fits") << "Alfajor" << "Alfajor triple" << -1.0 << QStringList{"Alfajor"} << QList<bool>{false} << false;
    // The room fits "   Jugo" without its trailing blank; that blank may pass the margin, since
    // only trimmed text is checked against it.
    QTest::newRow("blanks in front kept, blanks behind may pass the margin")
        << "   Jugo " << "   Jugo" << -1.0 << QStringList{"   Jugo "} << QList<bool>{false} << false;
    // "tres cuatro" does not fit the room of "uno dos", so each word takes a line of its own, and
    // the blank where a break falls is dropped.
    QTest::newRow("continues between words, without the blank")
        << "uno dos tres cuatro" << "uno dos" << -1.0 << QStringList{"uno dos", "tres", "cuatro"}
        << QList<bool>{false, true, true} << false;
    // With the line already 10 columns past the item's column, the text goes one line down.
    QTest::newRow("column already passed") << "Jugo" << "Jugo" << 10.0 << QStringList{"Jugo"} << QList<bool>{true} << false;
    // A number is never split: one that is wider than the room is moved left to end at the margin.
    QTest::newRow("amount wider than the room ends at the margin")
        << "99999999.99" << "9999" << -1.0 << QStringList{"99999999.99"} << QList<bool>{false} << true;
    QTest::newRow("date wider than the room ends at the margin")
        << "13/12/2026" << "13/1" << -1.0 << QStringList{"13/12/2026"} << QList<bool>{false} << true;
    // At 0 the line already reaches the column, so moving the amount left would cover that text:
    // it goes one line down and still ends at the margin.
    QTest::newRow("amount that would cover the line's text goes below")
        << "99999999.99" << "9999" << 0.0 << QStringList{"99999999.99"} << QList<bool>{true} << true;
    // Ten letters in a room of three: 3, 3, 3, then 1.
    QTest::newRow("word wider than the room broken between letters")
        << "MMMMMMMMMM" << "MMM" << -1.0 << QStringList{"MMM", "MMM", "MMM", "M"}
        << QList<bool>{false, true, true, true} << false;
    // Empty text still gives one empty piece on the current line.
    QTest::newRow("nothing to print") << "" << "x" << -1.0 << QStringList{""} << QList<bool>{false} << false;
}

void tst_printframe::lineFitter()
{
    QFETCH(QString, text);
    QFETCH(QString, room);
    QFETCH(double, printedTo);
    QFETCH(QStringList, pieces);
    QFETCH(QList<bool>, newLines);
    QFETCH(bool, endsAtMargin);

    // The metrics come from a high-resolution PDF printer, the same kind of device the listings
    // are measured for.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QFontMetricsF metrics = PrintedPage::metrics(10, printer);
    const double start = 3000;
    // The right margin leaves one unit more than the room text needs, so that text just fits.
    const double right = start + metrics.horizontalAdvance(room) + 1;
    // printedTo counts in columns from the item's column; -1 leaves the line empty.
    const double current = printedTo < 0 ? 0 : start + printedTo * metrics.averageCharWidth();
    const QList<LineFitter::Piece> placed = LineFitter(metrics, right).place(text, start, current);

    QStringList texts;
    QList<bool> lines;
    for (const LineFitter::Piece& piece : placed) {
        texts.append(piece.text);
        lines.append(piece.newLine);
        // Nothing visible past the margin.
        QVERIFY2(piece.x + metrics.horizontalAdvance(piece.text.trimmed()) <= right + LineFitter::tolerance,
                 qPrintable(piece.text));
    }
    QCOMPARE(texts, pieces);
    QCOMPARE(lines, newLines);
    // Text moved left has its last piece ending at the margin to within 0.01; otherwise the first
    // piece starts at the item's column.
    if (endsAtMargin)
        QVERIFY(qAbs(placed.last().x + metrics.horizontalAdvance(placed.last().text) - right) < 0.01);
    else
        QCOMPARE(placed.first().x, start);
}

QTEST_MAIN(tst_printframe)
#include "tst_printframe.moc"
