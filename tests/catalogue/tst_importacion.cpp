// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "catalogue/importdialog.h"
#include "exchange/articleimport.h"
#include "exchange/csvreader.h"
#include "exchange/customerimport.h"
#include "db/dberror.h"
#include "tests/support/screenfixture.h"
#include "tests/support/sheetreadback.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// Customers and articles from files a spreadsheet saved: how each file is read, what the
// preview counts, what is written (all or nothing) and what is refused with its line; the
// screens' import and export driven as the operator drives them.
class tst_importacion : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void customerFiles_data();
    void customerFiles();
    void groupForEveryone();
    void articleFiles_data();
    void articleFiles();
    void headingsAreRecognised_data();
    void headingsAreRecognised();
    void workbookIsRefusedWithWhatToDo();
    void failedWriteLeavesNothing();
    void manyRowsGoInWhole();

    void customerScreenImportsThroughThePreview();
    void articleScreenUpdatesPresentCodesWhenAsked();
    void listsExportFromTheirScreens();

private:
    // Writes the bytes under name in the temporary folder, replacing any earlier file of that
    // name, and gives the full path.
    QString writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("lista.csv"));
    // Runs handle on the next modal window once it is shown.
    void onNextModal(std::function<void(QWidget*)> handle);

    // Lives as long as the test object, so it spans every test; files of the same name are
    // overwritten, not added.
    QTemporaryDir files;
    // Holds the polling step that onNextModal keeps scheduling; the timers call it through the
    // member, so replacing it changes what any pending timer does.
    std::function<void()> poll_;
};

void tst_importacion::init()
{
    startFixture();
}

void tst_importacion::cleanup()
{
    // A poll left over from a test whose modal never came would otherwise run during the next
    // test, as its timer's context is this object, which lives on.
    poll_ = [] {};
    stopFixture();
}

QString tst_importacion::writeFile(const QByteArray& bytes, const QString& name)
{
    const QString path = files.filePath(name);
    QFile file(path);
    // A short write is as fatal as a failed open, since no test can go on without its whole file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Must be called before the call that opens the modal, as that call blocks in the dialog's own
// event loop, and the timers fire inside it. It polls every 10 ms and hands the first visible
// modal not yet seen to handle.
void tst_importacion::onNextModal(std::function<void(QWidget*)> handle)
{
    // Captured by value, the deadline counts 20 seconds from this call, not from each poll.
    const QDeadlineTimer deadline(20000);
    poll_ = [this, handle, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        // The property marks the modal as handled, so a dialog still visible after handle returns
        // is not handled a second time.
        if (modal && modal->isVisible() && !modal->property("seenByTest").toBool()) {
            modal->setProperty("seenByTest", true);
            handle(modal);
            return;
        }
        // Past the deadline a waiting dialog is rejected, so its exec returns and the test fails
        // instead of hanging; with no dialog, polling just stops.
        if (deadline.hasExpired()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            return;
        }
        // A lambda cannot name itself, so the next poll reaches the step again through poll_.
        QTimer::singleShot(10, this, [this] { poll_(); });
    };
    QTimer::singleShot(10, this, [this] { poll_(); });
}

void tst_importacion::customerFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("nuevos");
    QTest::addColumn<int>("presentes");
    QTest::addColumn<QString>("refusedLines");
    QTest::addColumn<QStringList>("added");  // nombre|telefono|cargo of each customer added

    // The encodings go into the table as ints and are compared as ints, since the table holds
    // ints.
    const int mark = int(CsvContent::Encoding::Utf8WithMark);
    const int utf8 = int(CsvContent::Encoding::Utf8);
    const int ansi = int(CsvContent::Encoding::Windows1252);
    // The file starts with the UTF-8 mark; Perez Ana is already stored with the same group, so she
    // counts as present and only Núñez Ángel is new.
    QTest::newRow("UTF-8 with mark, semicolons, heading")
        << QByteArray("\xEF\xBB\xBF" "Apellido y Nombre;Teléfono;Cargo\r\nNúñez Ángel;4001;Alumnos\r\nPerez Ana;;Docentes\r\n")
        << mark << ";" << 1 << 1 << "" << QStringList{"Núñez Ángel|4001|Alumnos"};
    // The first row names no known column, so it is read as data, and both rows are new.
    QTest::newRow("UTF-8, commas, no heading")
        << QByteArray("Gómez Luis,4003,Alumnos\nDiaz Rosa,4004,Otros\n") << utf8 << "," << 2 << 0 << ""
        << QStringList{"Gómez Luis|4003|Alumnos", "Diaz Rosa|4004|Otros"};
    // The Windows-1252 bytes come out as Muñoz José and 3º A; the Curso heading is taken for the
    // group.
    QTest::newRow("Windows-1252, tabs, other heading names")
        << QByteArray("Nombre\tTel\tCurso\r\nMu\xf1oz Jos\xe9\t555\t3\xba A\r\n") << ansi << "\t" << 1 << 0 << ""
        << QStringList{"Muñoz José|555|3º A"};
    QTest::newRow("quoted fields with separators, quotes and line breaks")
        << QByteArray("Nombre;Cargo;Teléfono\n\"Lopez; Maria\";Docentes;1\n\"Ruiz\nPedro\";Alumnos;2\n"
                      "\"Sosa \"\"Eva\"\"\";Alumnos;\"3\"\n")
        << utf8 << ";" << 2 << 0 << "3" << QStringList{"Lopez; Maria|1|Docentes", "Sosa \"Eva\"|3|Alumnos"};
    QTest::newRow("refused rows: no name, too long, control characters")
        << (QByteArray("Apellido y Nombre;Cargo\n;Alumnos\n") + QByteArray(256, 'a') + ";Alumnos\nBien Ana;"
            + QByteArray(101, 'b') + "\nCon\x01" "Control;Alumnos\nSolo Bien;Alumnos\n")
        << utf8 << ";" << 1 << 0 << "2,3,4,5" << QStringList{"Solo Bien||Alumnos"};
    // 255 letters is the longest name taken, one fewer than the refused one above.
    QTest::newRow("the longest name that fits")
        << (QByteArray(255, 'n') + ";1;Otros\n") << utf8 << ";" << 1 << 0 << ""
        << QStringList{QString(255, QLatin1Char('n')) + "|1|Otros"};
    // A customer is matched by name and group, with case, accents and outer blanks aside. The
    // first row matches the stored Perez Ana of Docentes, the second is new as its group differs,
    // and the third repeats the second: two present, one added.
    QTest::newRow("present in the database and repeated in the file")
        << QByteArray("PÉREZ ANA;1;Docentes\nPerez Ana;2;Alumnos\nPerez Ana ;3;alumnos\n") << utf8 << ";" << 1 << 2 << ""
        << QStringList{"Perez Ana|2|Alumnos"};
    // A lone carriage return ends a line, a row of empty fields is skipped, blanks around fields
    // go, and the last line needs no line end.
    QTest::newRow("blank rows and old line ends")
        << QByteArray("A Uno;1;X\r\r;;\r  B Dos ; 2 ;X") << utf8 << ";" << 2 << 0 << ""
        << QStringList{"A Uno|1|X", "B Dos|2|X"};
    QTest::newRow("only a heading") << QByteArray("Apellido y Nombre;Teléfono;Cargo\r\n") << utf8 << ";" << 0 << 0 << ""
                                    << QStringList{};
    QTest::newRow("empty file") << QByteArray() << utf8 << ";" << 0 << 0 << "" << QStringList{};
}

void tst_importacion::customerFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, encoding);
    QFETCH(QString, separator);
    QFETCH(int, nuevos);
    QFETCH(int, presentes);
    QFETCH(QString, refusedLines);
    QFETCH(QStringList, added);
    // The stored customer is in place before each row, so presentes counts against her and she is
    // listed first after the write.
    db_->addCliente(QStringLiteral("Perez Ana"), QStringLiteral("4001"), QStringLiteral("Docentes"));

    const CsvContent content = CsvReader::read(file);
    QCOMPARE(int(content.encoding), encoding);
    QCOMPARE(QString(content.separator), separator);
    CustomerImport job;
    // Empty options put no group on every row; the guessed mapping comes from the file and the
    // import's own fields.
    job.prepare(content, ImportColumns::guess(content, job.fields()), {});
    QCOMPARE(job.counts().nuevos, nuevos);
    QCOMPARE(job.counts().presentes, presentes);
    QStringList lines;
    for (const ImportRefusal& refusal : job.counts().rechazadas) {
        lines.append(QString::number(refusal.line));
        // Every refusal must carry a reason besides its line.
        QVERIFY(!refusal.reason.isEmpty());
    }
    QCOMPARE(lines.join(QLatin1Char(',')), refusedLines);
    // The preview says the same counts.
    const QString report = job.report().join(QLatin1Char('\n'));
    QVERIFY2(report.contains(QStringLiteral("Clientes nuevos: %1").arg(nuevos)), qPrintable(report));

    // write gives the number of rows written, which is nuevos: present customers are not written
    // again.
    QCOMPARE(job.write(), nuevos);
    QStringList stored;
    for (const QStringList& row : db_->rows(QStringLiteral("SELECT nombre, telefono, cargo FROM clientes ORDER BY id")))
        stored.append(row.join(QLatin1Char('|')));
    // Rows come back by id: the stored customer first, then those added in the file's order.
    QCOMPARE(stored, QStringList{"Perez Ana|4001|Docentes"} + added);
    // New customers owe nothing, as when typed in.
    QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE saldo<>0 OR credito<>0")), QStringLiteral("0"));
}

void tst_importacion::groupForEveryone()
{
    const CsvContent content = CsvReader::read("Nombre;Cargo\nUno;Docentes\nDos;\n");
    CustomerImport job;
    // The group given for everyone replaces Docentes on the first row and fills the empty group on
    // the second.
    job.prepare(content, ImportColumns::guess(content, job.fields()), {QStringLiteral("Alumnos"), false});
    QCOMPARE(job.counts().nuevos, 2);
    job.write();
    QCOMPARE(db_->rows(QStringLiteral("SELECT nombre, cargo FROM clientes ORDER BY id")),
             (QList<QStringList>{{"Uno", "Alumnos"}, {"Dos", "Alumnos"}}));
}

void tst_importacion::articleFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("actualizar");
    QTest::addColumn<int>("nuevos");
    QTest::addColumn<int>("presentes");
    QTest::addColumn<int>("cambian");
    QTest::addColumn<QString>("refusedLines");
    QTest::addColumn<QStringList>("stored");  // codigo|nombre|preciovta of every article after writing

    // Both decimal signs are taken, 0,125 is stored rounded to 0.13, and 0012 keeps its leading
    // zeros as a code.
    QTest::newRow("heading, decimal comma and point")
        << QByteArray("Código de Barras;Descripción;Precio\n200;Jugo;3,75\n300;Agua;1.5\n0012;Chicle;0,125\n") << false << 3
        << 0 << 0 << "" << QStringList{"100|Pan|12.50", "200|Jugo|3.75", "300|Agua|1.50", "0012|Chicle|0.13"};
    // A stored code with another name or price counts as present and as changing, but without the
    // update option it is left as it was.
    QTest::newRow("present code left alone") << QByteArray("100;Pan nuevo;13\n") << false << 0 << 1 << 1 << ""
                                             << QStringList{"100|Pan|12.50"};
    QTest::newRow("present code updated") << QByteArray("100;Pan nuevo;13\n") << true << 0 << 1 << 1 << ""
                                          << QStringList{"100|Pan nuevo|13.00"};
    // 12,5 equals the stored 12.50, so with the same name nothing changes even when updating.
    QTest::newRow("present code with the same values") << QByteArray("100;Pan;12,5\n") << true << 0 << 1 << 0 << ""
                                                       << QStringList{"100|Pan|12.50"};
    // Both rows with code 400 are refused, the first as well as the repeat, so neither goes in;
    // 500 does.
    QTest::newRow("a code repeated in the file is refused wherever it stands")
        << QByteArray("400;A;1\n500;C;3\n400;B;2\n") << false << 1 << 0 << 0 << "1,3"
        << QStringList{"100|Pan|12.50", "500|C|3.00"};
    // Every row is refused: a price that is not a number, thousands with a comma, no price, no
    // name, no code, and a price too large.
    QTest::newRow("prices the price box refuses, and missing values")
        << QByteArray("600;X;abc\n601;Y;1.234,50\n602;Z;\n603;;1\n;W;1\n604;V;1000000000000\n") << false << 0 << 0 << 0
        << "1,2,3,4,5,6" << QStringList{"100|Pan|12.50"};
    // The comma separator is found though the price is written with a decimal comma, as that comma
    // sits inside quotes.
    QTest::newRow("commas between quoted fields")
        << QByteArray("\"700\",\"Te, con leche\",\"2,5\"\n") << false << 1 << 0 << 0 << ""
        << QStringList{"100|Pan|12.50", "700|Te, con leche|2.50"};
}

void tst_importacion::articleFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, actualizar);
    QFETCH(int, nuevos);
    QFETCH(int, presentes);
    QFETCH(int, cambian);
    QFETCH(QString, refusedLines);
    QFETCH(QStringList, stored);
    db_->addArticulo(QStringLiteral("100"), QStringLiteral("Pan"), QStringLiteral("12.50"));

    const CsvContent content = CsvReader::read(file);
    ArticleImport job;
    // The second option tells the import whether present codes take the file's name and price.
    job.prepare(content, ImportColumns::guess(content, job.fields()), {{}, actualizar});
    QCOMPARE(job.counts().nuevos, nuevos);
    QCOMPARE(job.counts().presentes, presentes);
    QCOMPARE(job.counts().cambian, cambian);
    QStringList lines;
    for (const ImportRefusal& refusal : job.counts().rechazadas)
        lines.append(QString::number(refusal.line));
    QCOMPARE(lines.join(QLatin1Char(',')), refusedLines);

    job.write();
    QStringList after;
    for (const QStringList& row : db_->rows(QStringLiteral("SELECT codigo, nombre, CAST(preciovta AS CHAR) FROM articulos ORDER BY id")))
        after.append(row.join(QLatin1Char('|')));
    QCOMPARE(after, stored);
}

void tst_importacion::headingsAreRecognised_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("heading");
    QTest::addColumn<QString>("columns");
    QTest::newRow("the screen's names") << QByteArray("Apellido y Nombre;Teléfono;Cargo\n") << true << "0,1,2";
    QTest::newRow("capitals, no accents, other order") << QByteArray("CARGO;TELEFONO;APELLIDO Y NOMBRE\n") << true << "2,1,0";
    // One recognised heading is enough to read the first row as headings; the name is column 1 and
    // the other fields have none, -1.
    QTest::newRow("a heading naming only the name") << QByteArray("x;Nombre\n") << true << "1,-1,-1";
    // Without headings the columns go in the fields' order, name then phone; the group has no
    // column, since the row has two.
    QTest::newRow("no heading") << QByteArray("Perez Ana;4001\n") << false << "0,1,-1";
}

void tst_importacion::headingsAreRecognised()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, heading);
    QFETCH(QString, columns);
    // The fields come in the order name, phone, group, as the first row's 0,1,2 shows, and each
    // gets its column in the file, or -1.
    const ImportMapping mapping = ImportColumns::guess(CsvReader::read(file), CustomerImport().fields());
    QCOMPARE(mapping.heading, heading);
    QStringList found;
    for (const int column : mapping.columns)
        found.append(QString::number(column));
    QCOMPARE(found.join(QLatin1Char(',')), columns);
}

void tst_importacion::workbookIsRefusedWithWhatToDo()
{
    CsvContent content;
    QString error;
    // A file that starts as a zip is refused, and the error tells the operator about CSV.
    QVERIFY(!CsvReader::readFile(writeFile(QByteArray("PK\x03\x04rest of a zip", 20), QStringLiteral("alumnos.xlsx")),
                                 content, &error));
    QVERIFY2(error.contains(QStringLiteral("CSV")), qPrintable(error));
    // A path that does not exist is refused as well.
    QVERIFY(!CsvReader::readFile(files.filePath(QStringLiteral("missing.csv")), content, &error));
}

void tst_importacion::failedWriteLeavesNothing()
{
    const CsvContent content = CsvReader::read("Uno;1;A\nDos;2;A\nTres;3;A\n");
    CustomerImport job;
    job.prepare(content, ImportColumns::guess(content, job.fields()), {});
    QCOMPARE(job.counts().nuevos, 3);
    // The server refuses the third row: the two before it are not kept.
    db_->exec(QStringLiteral("CREATE TRIGGER refuse_tres BEFORE INSERT ON clientes FOR EACH ROW "
                             "IF NEW.nombre = 'Tres' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'; END IF"));
    // The trigger is created after the preview, so all three rows count as new, and the third's
    // refusal turns the whole write into a DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, job.write());
    // None of the rows is kept, not even the two written before the refused one.
    QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("0"));
}

void tst_importacion::manyRowsGoInWhole()
{
    // More rows than one statement takes, with every one kept and in the file's order.
    QByteArray file = "Apellido y Nombre;Teléfono;Cargo\n";
    // 1234 rows, each with its number for a phone, are more than one statement takes, per the
    // comment above.
    for (int person = 1; person <= 1234; ++person)
        file += "Alumno " + QByteArray::number(person) + ";" + QByteArray::number(person) + ";Alumnos\n";
    const CsvContent content = CsvReader::read(file);
    CustomerImport job;
    job.prepare(content, ImportColumns::guess(content, job.fields()), {});
    QCOMPARE(job.write(), 1234);
    // The phones sum to 1234 × 1235 / 2 = 761995 only if each of 1 to 1234 went in once; by text
    // order the least name is Alumno 1.
    QCOMPARE(db_->rows(QStringLiteral("SELECT COUNT(*), MIN(nombre), SUM(telefono) FROM clientes")),
             (QList<QStringList>{{"1234", "Alumno 1", QString::number(1234 * 1235 / 2)}}));
    // The highest id holds the last line of the file, so the file's order is kept.
    QCOMPARE(db_->value(QStringLiteral("SELECT nombre FROM clientes ORDER BY id DESC LIMIT 1")), QStringLiteral("Alumno 1234"));
}

void tst_importacion::customerScreenImportsThroughThePreview()
{
    db_->addCliente(QStringLiteral("Perez Ana"), QStringLiteral("4001"), QStringLiteral("Docentes"));
    auto& screen = openScreen<clientes>();
    const QString path = writeFile("Apellido y Nombre;Teléfono;Cargo\nPerez Ana;4001;Docentes\nRuiz Pedro;1;\n;2;\n");
    QString shown;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ImportDialog*>(modal);
        QVERIFY(dialog);
        shown = ScreenDriver::control<QPlainTextEdit>(dialog, "resumen")->toPlainText();
        // One group for everyone: the present customer now differs by group and is new too.
        auto* grupo = ScreenDriver::control<QComboBox>(dialog, "grupo");
        // With Alumnos for everyone, Perez Ana no longer matches the stored one of Docentes, so
        // two customers are written, not one.
        grupo->setCurrentIndex(grupo->findText(QStringLiteral("Alumnos")));
        QVERIFY(ScreenDriver::control<QPushButton>(dialog, "importar")->isEnabled());
        ScreenDriver::press(dialog, "importar");
    });
    // importFrom blocks in the preview until the handler presses importar, and gives true once the
    // rows are written.
    QVERIFY(screen.importFrom(path));
    QVERIFY2(shown.contains(QStringLiteral("Clientes nuevos: 1")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("se dejan como están): 1")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("línea 4: falta el nombre")), qPrintable(shown));
    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(boxes_->calls().first().text, QStringLiteral("Se importaron 2 clientes."));
    QCOMPARE(db_->rows(QStringLiteral("SELECT nombre, cargo FROM clientes ORDER BY id")),
             (QList<QStringList>{{"Perez Ana", "Docentes"}, {"Perez Ana", "Alumnos"}, {"Ruiz Pedro", "Alumnos"}}));
    // The list shows them at once.
    ScreenDriver::settle();
    // The list shows both new customers beside the one stored before.
    QCOMPARE(grid()->Rows(), 3);

    // A workbook is not read: the operator is told to save it as CSV, and no preview opens.
    boxes_->clear();
    // A zip file gives false with one message telling to save it as CSV, and no preview opens, so
    // no handler is set for it.
    QVERIFY(!screen.importFrom(writeFile(QByteArray("PK\x03\x04zip", 7), QStringLiteral("alumnos.xlsx"))));
    QCOMPARE(boxes_->calls().size(), 1);
    QVERIFY2(boxes_->calls().first().text.contains(QStringLiteral("guárdela como")), qPrintable(boxes_->calls().first().text));
}

void tst_importacion::articleScreenUpdatesPresentCodesWhenAsked()
{
    db_->addArticulo(QStringLiteral("100"), QStringLiteral("Pan"), QStringLiteral("12.50"));
    auto& screen = openScreen<articulos>();
    const QString path = writeFile("Código de Barras;Descripción;Precio\n100;Pan francés;13,5\n200;Jugo;3,75\n");
    QStringList shown;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ImportDialog*>(modal);
        QVERIFY(dialog);
        auto* resumen = ScreenDriver::control<QPlainTextEdit>(dialog, "resumen");
        shown.append(resumen->toPlainText());
        // The summary is counted again as soon as the box is checked, so the same present code
        // moves from left as it is to updated.
        QTest::mouseClick(ScreenDriver::control<QCheckBox>(dialog, "actualizar"), Qt::LeftButton);
        shown.append(resumen->toPlainText());
        ScreenDriver::press(dialog, "importar");
    });
    QVERIFY(screen.importFrom(path));
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.at(0).contains(QStringLiteral("1 con otro nombre o precio (se dejan como están)")), qPrintable(shown.at(0)));
    QVERIFY2(shown.at(1).contains(QStringLiteral("1 con otro nombre o precio (se actualizan)")), qPrintable(shown.at(1)));
    // Both rows count as imported: the updated Pan and the new Jugo.
    QCOMPARE(boxes_->calls().first().text, QStringLiteral("Se importaron 2 artículos."));
    QCOMPARE(db_->rows(QStringLiteral("SELECT codigo, nombre, CAST(preciovta AS CHAR) FROM articulos ORDER BY id")),
             (QList<QStringList>{{"100", "Pan francés", "13.50"}, {"200", "Jugo", "3.75"}}));
}

void tst_importacion::listsExportFromTheirScreens()
{
    // A name that starts with = is exported as plain text, not as a formula.
    db_->addArticulo(QStringLiteral("0012"), QStringLiteral("=Chicle"), QStringLiteral("1.50"));
    db_->addArticulo(QStringLiteral("0013"), QStringLiteral("Caramelo"), QStringLiteral("0.20"));
    db_->addCliente(QStringLiteral("Núñez Ángel"), QStringLiteral("011 4001"), QStringLiteral("Alumnos"));
    {
        auto& screen = openScreen<articulos>();
        // The price is a number, to the cent, in the workbook and in the CSV file as a Spanish
        // spreadsheet reads it. The bar code keeps its leading zeros as a text in the workbook; a
        // spreadsheet opening the CSV file takes it for a number.
        for (const QString& name : {QStringLiteral("articulos.xlsx"), QStringLiteral("articulos.csv")}) {
            // SheetReadBack gives each cell its kind, s: for text and n: for number, so both files
            // are checked the same way.
            const QString path = files.filePath(name);
            QVERIFY(screen.exportTo(path));
            const bool workbook = name.endsWith(QStringLiteral(".xlsx"));
            QCOMPARE(SheetReadBack::rows(path),
                     (QList<QStringList>{{"s:Código de Barras", "s:Descripción", "s:Precio"},
                                         {workbook ? "s:0012" : "n:12", "s:=Chicle", "n:1.5"},
                                         {workbook ? "s:0013" : "n:13", "s:Caramelo", "n:0.2"}}));
        }
        // The path offered for export is a workbook.
        QVERIFY(articulos::proposedExportPath().endsWith(QStringLiteral(".xlsx")));
    }
    auto& screen = openScreen<clientes>();
    const QString path = files.filePath(QStringLiteral("clientes.csv"));
    QVERIFY(screen.exportTo(path));
    const QList<QStringList> rows = SheetReadBack::rows(path);
    // Only the heading row and the one customer are written.
    QCOMPARE(rows.size(), 2);
    // The first column is left out of the comparison.
    QCOMPARE(rows.at(1).mid(1), (QStringList{"s:Núñez Ángel", "s:011 4001", "s:Alumnos"}));

    // What was exported goes back in as it was: nothing new, nothing refused.
    const CsvContent content = CsvReader::read([&] {
        // The exported file is read whole, and is expected to go back in without change.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    CustomerImport job;
    job.prepare(content, ImportColumns::guess(content, job.fields()), {});
    // The exported customer matches the stored one: present, not new, and nothing refused.
    QCOMPARE(job.counts().nuevos, 0);
    QCOMPARE(job.counts().presentes, 1);
    QVERIFY(job.counts().rechazadas.isEmpty());

    // A file that cannot be written is reported.
    QVERIFY(!screen.exportTo(files.filePath(QStringLiteral("no/such/folder/clientes.xlsx"))));
    // Exporting into a folder that does not exist gives false, and at least one message is shown.
    QVERIFY(!boxes_->calls().isEmpty());
}

QTEST_MAIN(tst_importacion)
#include "tst_importacion.moc"
