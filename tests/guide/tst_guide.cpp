// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/historial.h"
#include "accounts/saldos.h"
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "catalogue/importdialog.h"
#include "core/money.h"
#include "db/operacion.h"
#include "exchange/csvreader.h"
#include "exchange/customerimport.h"
#include "reports/informes.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"
#include "shell/inicio.h"
#include "store/anulacion.h"
#include "store/deshacerpago.h"
#include "store/pago.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/guide.h"
#include "toolkit/guidewindow.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <functional>
#include <memory>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

namespace {

// The day the pictures' data lives on, whatever day the test runs.
const QDate pictureDay(2026, 3, 10);

QString guideFolder()
{
    return qEnvironmentVariable("TARQUEL_SOURCE_DIR") + u"/docs/guia"_s;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The guide window open over the screens, if any.
GuideWindow* openGuide()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* guide = qobject_cast<GuideWindow*>(window); guide && guide->isVisible())
            return guide;
    }
    return nullptr;
}

// How many pixels of two pictures differ by more than rendering noise (a few levels of a
// colour where glyph edges are smoothed); -1 when their sizes differ.
int changedPixels(const QImage& drawn, const QImage& kept, QRect* where)
{
    if (drawn.size() != kept.size())
        return -1;
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = kept.convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int difference = std::max({std::abs(qRed(lineA[x]) - qRed(lineB[x])),
                                             std::abs(qGreen(lineA[x]) - qGreen(lineB[x])),
                                             std::abs(qBlue(lineA[x]) - qBlue(lineB[x]))});
            if (difference > 32) {
                ++changed;
                *where |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

} // namespace

// The operator's guide: F1 opens it inside the program at the screen's page, its pages name
// every button of their screens and link to pages and pictures that exist, and its pictures are
// the screens as this build draws them.
class tst_guide : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void picturesAreTheScreensOfThisBuild_data();
    void picturesAreTheScreensOfThisBuild();
    void guideShowsEveryPictureAndOnlyThose();
    void linksLeadToPagesAndPlacesThatExist();
    void f1OpensTheGuideAtTheScreensPage_data();
    void f1OpensTheGuideAtTheScreensPage();
    void searchFindsAWordOnAnyPage();
    void guideFoundInstalledOrBesideTheProgram_data();
    void guideFoundInstalledOrBesideTheProgram();

private:
    using Maker = std::function<std::unique_ptr<QDialog>()>;
    // Every screen the guide shows or opens at: its picture's name (the page too), and how to
    // make it with the fixed data, ready to be drawn.
    QList<std::pair<QString, Maker>> screens();

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<MessageRecorder> boxes_;
    Customer ana_;
    CustomerImport importJob_;
    CsvContent importFile_;
};

void tst_guide::init()
{
    boxes_ = std::make_unique<MessageRecorder>();
    db_ = std::make_unique<TestDatabase>();
    db_->setSetting(u"caja/nombre"_s, u"Mostrador"_s);
    const int ana = db_->addCliente(u"García, Ana"_s, u"4550001"_s, u"Alumnos"_s);
    ana_ = Customer{QString::number(ana), u"García, Ana"_s};
    db_->addCliente(u"Paz, Luis"_s, u"4550002"_s, u"Docentes"_s);
    db_->addCliente(u"Sosa, Marta"_s, u"(011) 4555-1234"_s, u"Alumnos"_s);
    db_->addCliente(u"Gómez, Pedro"_s, u"4550004"_s, u"Alumnos"_s);
    const int alfajor = db_->addArticulo(u"7790001000012"_s, u"Alfajor de chocolate"_s, u"2.50"_s);
    const int jugo = db_->addArticulo(u"7790001000029"_s, u"Jugo de naranja"_s, u"1.75"_s);
    const int galletitas = db_->addArticulo(u"7790001000036"_s, u"Galletitas"_s, u"3.20"_s);
    db_->addLinea(ana, alfajor, u"2026-03-02"_s, u"2"_s);
    db_->addLinea(ana, jugo, u"2026-03-03"_s, u"1"_s);
    const qint64 wrong = db_->addLinea(ana, galletitas, u"2026-03-04"_s, u"1"_s);
    // A payment, undone, and paid again; an article sold to the wrong customer, annulled; and
    // what was sold since.
    Pago::registrar(ana_.id, Money::fromText(u"10"_s).value(), QDate(2026, 3, 5));
    const qint64 pago = db_->value(u"SELECT MAX(id) FROM diario WHERE tipo='pago'"_s).toLongLong();
    DeshacerPago::deshacer(pago, u"Cobrado dos veces"_s, QDate(2026, 3, 6), Operacion::nuevaClave());
    Anulacion::anular(ana_.id, {wrong}, u"Se lo llevó otro alumno"_s, QDate(2026, 3, 6), Operacion::nuevaClave());
    Pago::registrar(ana_.id, Money::fromText(u"7"_s).value(), QDate(2026, 3, 6));
    db_->addLinea(ana, jugo, u"2026-03-09"_s, u"2"_s);
    db_->addLinea(ana, alfajor, u"2026-03-09"_s, u"1"_s);
    db_->addLinea(ana, galletitas, u"2026-03-10"_s, u"1"_s);
    const int luis = db_->value(u"SELECT id FROM clientes WHERE nombre LIKE 'Paz%'"_s).toInt();
    db_->addLinea(luis, alfajor, u"2026-03-08"_s, u"3"_s);
    importFile_ = CsvReader::read("Apellido y Nombre;Teléfono;Curso\nFernández de la Fuente, María de los Ángeles;"
                                  "4551234;3° A\nRuiz, Pedro;4559876;5° B\n;4550000;1° A\n");
}

void tst_guide::cleanup()
{
    db_.reset();
    boxes_.reset();
}

QList<std::pair<QString, tst_guide::Maker>> tst_guide::screens()
{
    const Customer ana = ana_;
    return {
        {u"inicio"_s, [] { return std::make_unique<inicio>(); }},
        {u"traecliente"_s,
         [] {
             auto screen = std::make_unique<traecliente>();
             showActive(*screen);
             type(control<QLineEdit>(screen.get(), "buscar1"), u"G"_s);
             return screen;
         }},
        {u"ventas"_s,
         [ana] {
             auto screen = std::make_unique<ventas>(ana);
             showActive(*screen);
             auto* box = control<QLineEdit>(screen.get(), "Text1");
             scan(box, u"7790001000012"_s);
             giveQuantity(box, u"2"_s);
             scan(box, u"7790001000029"_s);
             return screen;
         }},
        {u"saldos"_s, [ana] { return std::make_unique<saldos>(ana); }},
        {u"historial"_s,
         [ana] {
             auto screen = std::make_unique<historial>(ana);
             control<QDateEdit>(screen.get(), "hasta")->setDate(pictureDay);
             return screen;
         }},
        {u"clientes"_s, [] { return std::make_unique<clientes>(); }},
        {u"articulos"_s, [] { return std::make_unique<articulos>(); }},
        {u"importar"_s,
         [this] {
             return std::make_unique<ImportDialog>(importJob_, importFile_, u"alumnos.csv"_s,
                                                   ImportDialog::Choice::GroupForAll,
                                                   QStringList{u"Alumnos"_s, u"Docentes"_s});
         }},
        {u"informes"_s,
         [] {
             auto screen = std::make_unique<informes>();
             control<QDateEdit>(screen.get(), "fecha")->setDate(pictureDay);
             return screen;
         }},
    };
}

void tst_guide::picturesAreTheScreensOfThisBuild_data()
{
    QTest::addColumn<QString>("name");
    for (const auto& [name, make] : screens())
        QTest::newRow(qPrintable(name)) << name;
}

// Each picture of the guide is the screen as this build draws it with the fixed data. When a
// screen changes, this fails until scripts/guide-pictures draws the pictures again (it points
// TARQUEL_GUIDE_PICTURES at the guide's folder, where the drawn screens are then kept).
void tst_guide::picturesAreTheScreensOfThisBuild()
{
    QFETCH(QString, name);
    Maker make;
    for (const auto& [screenName, maker] : screens()) {
        if (screenName == name)
            make = maker;
    }
    std::unique_ptr<QDialog> screen = make();
    QVERIFY(showActive(*screen));
    settle();
    const QImage drawn = screen->grab().toImage();

    const QString keepIn = qEnvironmentVariable("TARQUEL_GUIDE_PICTURES");
    if (!keepIn.isEmpty()) {
        QVERIFY(QDir().mkpath(keepIn));
        QVERIFY(drawn.save(keepIn + u'/' + name + u".png"_s));
        return;
    }
    const QString keptPath = guideFolder() + u"/img/"_s + name + u".png"_s;
    const QImage kept(keptPath);
    QVERIFY2(!kept.isNull(), qPrintable(u"the guide has no picture "_s + keptPath));
    QRect where;
    const int changed = changedPixels(drawn, kept, &where);
    if (changed != 0) {
        // What the screen looks like now, beside the build, to see what changed.
        const QString now = qEnvironmentVariable("TARQUEL_BINARY_DIR") + u"/guia-img-nuevas/"_s;
        QDir().mkpath(now);
        drawn.save(now + name + u".png"_s);
        QFAIL(qPrintable(u"%1.png is not the screen of this build (%2, in %3,%4 %5x%6); drawn now: %7; "
                         u"run scripts/guide-pictures"_s
                             .arg(name, changed < 0 ? u"another size"_s : QString::number(changed) + u" pixels"_s)
                             .arg(where.x()).arg(where.y()).arg(where.width()).arg(where.height())
                             .arg(now + name + u".png"_s)));
    }
}

void tst_guide::guideShowsEveryPictureAndOnlyThose()
{
    QStringList shown;
    const QRegularExpression image(u"<img src=\"img/([a-z]+)\\.png\""_s);
    for (const QString& page : QDir(guideFolder()).entryList({u"*.html"_s})) {
        for (const QRegularExpressionMatch& match : image.globalMatch(readText(guideFolder() + u'/' + page)))
            shown << match.captured(1);
    }
    shown.sort();
    QStringList drawn;
    for (const auto& [name, make] : screens())
        drawn << name;
    drawn.sort();
    QCOMPARE(shown, drawn);
    QStringList kept = QDir(guideFolder() + u"/img"_s).entryList({u"*.png"_s});
    for (QString& file : kept)
        file.chop(4);
    QCOMPARE(kept, drawn);
}

void tst_guide::linksLeadToPagesAndPlacesThatExist()
{
    const QRegularExpression link(u"href=\"([^\"#]*)(#([^\"]*))?\""_s);
    const QStringList pages = QDir(guideFolder()).entryList({u"*.html"_s});
    QVERIFY(pages.contains(u"index.html"_s));
    for (const QString& page : pages) {
        const QString html = readText(guideFolder() + u'/' + page);
        for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
            const QString target = match.captured(1).isEmpty() ? page : match.captured(1);
            QVERIFY2(QFile::exists(guideFolder() + u'/' + target), qPrintable(page + u" -> "_s + target));
            if (!match.captured(3).isEmpty()) {
                const QString place = u"id=\""_s + match.captured(3) + u'"';
                QVERIFY2(readText(guideFolder() + u'/' + target).contains(place),
                         qPrintable(page + u" -> "_s + target + u'#' + match.captured(3)));
            }
        }
    }
}

void tst_guide::f1OpensTheGuideAtTheScreensPage_data()
{
    QTest::addColumn<QString>("name");
    for (const auto& [name, make] : screens())
        QTest::newRow(qPrintable(name)) << name;
}

// F1 on each screen opens the guide inside the program at the page of that screen, which
// names every button the screen shows; Esc closes it and the screen is as it was, its focus
// where it stood.
void tst_guide::f1OpensTheGuideAtTheScreensPage()
{
    QFETCH(QString, name);
    Maker make;
    for (const auto& [screenName, maker] : screens()) {
        if (screenName == name)
            make = maker;
    }
    std::unique_ptr<QDialog> screen = make();
    QVERIFY(showActive(*screen));
    settle();
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key_F1);
    settle();

    GuideWindow* guide = openGuide();
    QVERIFY2(guide, qPrintable(name));
    QVERIFY(guide->isModal());
    QCOMPARE(QFileInfo(guide->currentPage()).fileName(), name + u".html"_s);
    const QString page = readText(guide->currentPage());
    const auto* shownText = control<QTextBrowser>(guide, "paginas");
    QVERIFY(!shownText->toPlainText().isEmpty());
    for (const QPushButton* button : screen->findChildren<QPushButton*>()) {
        const QString caption = button->text().remove(u'&').trimmed();
        if (button->window() == screen.get() && button->isVisible() && !caption.isEmpty())
            QVERIFY2(page.contains(caption), qPrintable(name + u".html does not name "_s + caption));
    }

    QTest::keyClick(guide, Qt::Key_Escape);
    settle();
    QVERIFY(!openGuide());
    QVERIFY(screen->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), screen.get());
    QCOMPARE(QApplication::focusWidget(), focused);
}

void tst_guide::searchFindsAWordOnAnyPage()
{
    const QString index = Guide::path(QCoreApplication::applicationDirPath());
    QVERIFY(!index.isEmpty());
    GuideWindow guide(index, nullptr);
    guide.open(index);
    auto* box = control<QLineEdit>(&guide, "buscarEnGuia");
    auto* text = control<QTextBrowser>(&guide, "paginas");

    // A word only the messages' page holds: the search goes there and marks it.
    type(box, u"Desbordamiento"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(QFileInfo(guide.currentPage()).fileName(), u"mensajes.html"_s);
    QCOMPARE(text->textCursor().selectedText(), u"Desbordamiento"_s);

    // One the guide does not hold: the page stays and the window says so.
    retype(box, u"zzqx"_s);
    QVERIFY(!guide.find(box->text()));
    QCOMPARE(QFileInfo(guide.currentPage()).fileName(), u"mensajes.html"_s);
    QCOMPARE(control<QLabel>(&guide, "sinResultado")->text(), u"La guía no dice «zzqx»."_s);

    // Found again from where the last one was, on to the next page that holds it.
    QVERIFY(guide.find(u"Deshacer Pago"_s));
    const QString first = guide.currentPage();
    QVERIFY(QFileInfo(first).fileName() != u"mensajes.html"_s || text->textCursor().hasSelection());
    int pagesVisited = 1;
    QString last = first;
    for (int i = 0; i < 40 && pagesVisited < 3; ++i) {
        QVERIFY(guide.find(u"Deshacer Pago"_s));
        if (guide.currentPage() != last) {
            ++pagesVisited;
            last = guide.currentPage();
        }
    }
    QCOMPARE(pagesVisited, 3);
}

void tst_guide::guideFoundInstalledOrBesideTheProgram_data()
{
    QTest::addColumn<QString>("page");      // where the guide is, from a prefix
    QTest::addColumn<QString>("expected");  // what the program in <prefix>/bin finds
    QTest::newRow("installed") << "share/tarquel/guia/index.html" << "share/tarquel/guia/index.html";
    QTest::newRow("build folder") << "bin/guia/index.html" << "bin/guia/index.html";
    QTest::newRow("missing") << "share/doc/tarquel/otra.html" << "";
}

void tst_guide::guideFoundInstalledOrBesideTheProgram()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(u"bin"_s));
    QVERIFY(QDir(prefix.path()).mkpath(QFileInfo(page).path()));
    QFile file(prefix.filePath(page));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString found = Guide::path(prefix.filePath(u"bin"_s));
    QCOMPARE(found, expected.isEmpty() ? QString() : prefix.filePath(expected));
    // A screen without a page of its own opens the first page.
    if (!found.isEmpty())
        QCOMPARE(Guide::pageOf(found, u"frmSplash"_s), found);
}

QTEST_MAIN(tst_guide)
#include "tst_guide.moc"
