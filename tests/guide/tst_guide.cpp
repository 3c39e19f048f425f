// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "reports/informes.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"
#include "shell/inicio.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "tests/support/xsession.h"
#include "toolkit/guide.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <memory>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// The operator's guide: its pictures are taken from the real screens under a real X server
// with a window manager, every picture the guide shows is made, and F1 opens it.
class tst_guide : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void opened(const QUrl& url) { opened_.append(url); }

private Q_SLOTS:
    void init();
    void cleanup();
    void picturesOfTheScreens();
    void guideShowsOnlyPicturesMade();
    void guideFoundInstalledOrBesideTheProgram_data();
    void guideFoundInstalledOrBesideTheProgram();
    void f1OpensTheGuide_data();
    void f1OpensTheGuide();

private:
    QString picturesFolder() const;
    void take(const QString& name, const std::function<std::unique_ptr<Form>()>& make,
              const std::function<void(Form&)>& fill = {});

    std::unique_ptr<TestDatabase> db_;
    int ana_ = 0;
    QList<QUrl> opened_;
};

void tst_guide::init()
{
    db_ = std::make_unique<TestDatabase>();
    ana_ = db_->addCliente(u"Garcia, Ana"_s, u"4550001"_s, u"Alumnos"_s);
    db_->addCliente(u"Paz, Luis"_s, u"4550002"_s, u"Docentes"_s);
    db_->addCliente(u"Sosa, Marta"_s, u"(011) 4555-1234"_s, u"Alumnos"_s);
    const int alfajor = db_->addArticulo(u"7790001000012"_s, u"Alfajor de chocolate"_s, u"2.50"_s);
    const int jugo = db_->addArticulo(u"7790001000029"_s, u"Jugo de naranja"_s, u"1.75"_s);
    db_->addArticulo(u"7790001000036"_s, u"Galletitas"_s, u"3.20"_s);
    db_->addLinea(ana_, alfajor, u"2026-03-02"_s, u"2"_s);
    db_->addLinea(ana_, jugo, u"2026-03-03"_s, u"1"_s);
}

void tst_guide::cleanup()
{
    db_.reset();
}

QString tst_guide::picturesFolder() const
{
    // scripts/guide-pictures points this at the guide's own folder; otherwise the build's.
    const QString asked = qEnvironmentVariable("TARQUEL_GUIDE_PICTURES");
    return asked.isEmpty() ? qEnvironmentVariable("TARQUEL_BINARY_DIR") + u"/guia-img"_s : asked;
}

void tst_guide::take(const QString& name, const std::function<std::unique_ptr<Form>()>& make,
                     const std::function<void(Form&)>& fill)
{
    std::unique_ptr<Form> screen = make();
    QVERIFY2(showActive(*screen), qPrintable(name));
    settle();
    if (fill)
        fill(*screen);
    settle();
    QTest::qWait(200);
    QVERIFY(QDir().mkpath(picturesFolder()));
    const QString file = picturesFolder() + u'/' + name + u".png"_s;
    QVERIFY2(screen->grab().save(file), qPrintable(file));
}

void tst_guide::picturesOfTheScreens()
{
    const Customer ana{QString::number(ana_), u"Garcia, Ana"_s};
    take(u"inicio"_s, [] { return std::make_unique<inicio>(); });
    take(u"traecliente"_s, [] { return std::make_unique<traecliente>(); },
         [](Form& screen) { type(control<QLineEdit>(&screen, "buscar1"), u"G"_s); });
    take(u"ventas"_s, [&] { return std::make_unique<ventas>(ana); },
         [](Form& screen) {
             auto* box = control<QLineEdit>(&screen, "Text1");
             scan(box, u"7790001000012"_s);
             scan(box, u"7790001000029"_s);
         });
    take(u"saldos"_s, [&] { return std::make_unique<saldos>(ana); });
    take(u"clientes"_s, [] { return std::make_unique<clientes>(); });
    take(u"articulos"_s, [] { return std::make_unique<articulos>(); });
    take(u"informes"_s, [] { return std::make_unique<informes>(); });
}

// Every picture the guide shows is one this test makes.
void tst_guide::guideShowsOnlyPicturesMade()
{
    QFile page(qEnvironmentVariable("TARQUEL_SOURCE_DIR") + u"/docs/guia/index.html"_s);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const QRegularExpression image(u"<img src=\"img/([a-z]+)\\.png\""_s);
    QStringList shown;
    for (const QRegularExpressionMatch& match : image.globalMatch(html))
        shown << match.captured(1);
    QCOMPARE(shown.size(), 7);
    for (const QString& name : shown) {
        const QString made = picturesFolder() + u'/' + name + u".png"_s;
        QVERIFY2(QFile::exists(made), qPrintable(made));
        QVERIFY2(!QImage(made).isNull(), qPrintable(made));
    }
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
    QCOMPARE(Guide::path(prefix.filePath(u"bin"_s)), expected.isEmpty() ? QString() : prefix.filePath(expected));
}

void tst_guide::f1OpensTheGuide_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("menu") << "inicio";
    QTest::newRow("customers") << "clientes";
    QTest::newRow("sale") << "ventas";
}

void tst_guide::f1OpensTheGuide()
{
    QFETCH(QString, screen);
    std::unique_ptr<Form> form;
    if (screen == u"inicio"_s)
        form = std::make_unique<inicio>();
    else if (screen == u"clientes"_s)
        form = std::make_unique<clientes>();
    else
        form = std::make_unique<ventas>(Customer{QString::number(ana_), u"Garcia, Ana"_s});
    QVERIFY(showActive(*form));
    settle();
    opened_.clear();
    QDesktopServices::setUrlHandler(u"file"_s, this, "opened");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(u"file"_s);
    QCOMPARE(opened_.size(), 1);
    QCOMPARE(opened_.first().toLocalFile(), Guide::path(QCoreApplication::applicationDirPath()));
    QVERIFY(opened_.first().toLocalFile().endsWith(u"/guia/index.html"_s));
}

int main(int argc, char** argv)
{
    XSession x;
    if (!x.start()) {
        std::fprintf(stderr, "SKIP: no X server with a window manager for this test: %s\n", qPrintable(x.reason()));
        return 77;
    }
    qputenv("DISPLAY", x.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QApplication app(argc, argv);
        tst_guide test;
        status = QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_guide.moc"
