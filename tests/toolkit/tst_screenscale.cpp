// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/clientes.h"
#include "shell/frmSplash.h"
#include "shell/inicio.h"
#include "sales/ventas.h"
#include "tests/support/screenfixture.h"
#include "toolkit/flexgrid.h"
#include "toolkit/hotzone.h"
#include "toolkit/messagebox.h"
#include "toolkit/pictures.h"
#include "toolkit/screenscale.h"
#include "toolkit/twips.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

// The virtual screen the whole test runs on: today's usual counter display.
constexpr QSize largeScreen{1920, 1080};
constexpr double largeScale = 1.8;

int luminance(QRgb colour)
{
    return (qRed(colour) * 299 + qGreen(colour) * 587 + qBlue(colour) * 114) / 1000;
}

// How sharp a picture is where its vector source has a hard edge: of every edge of the source
// (a step of more than `step` between two neighbouring pixels of a row), the share that the
// picture steps across at least 60% as much within one pixel either side.
double keptEdges(const QImage& picture, const QImage& source, int step)
{
    int edges = 0;
    int kept = 0;
    for (int y = 0; y < source.height(); y += 3) {
        for (int x = 2; x + 3 < source.width(); ++x) {
            const int jump = luminance(source.pixel(x + 1, y)) - luminance(source.pixel(x, y));
            if (std::abs(jump) <= step)
                continue;
            ++edges;
            int best = 0;
            for (int at = x - 1; at <= x + 1; ++at) {
                const int seen = luminance(picture.pixel(at + 1, y)) - luminance(picture.pixel(at, y));
                if ((seen > 0) == (jump > 0))
                    best = std::max(best, std::abs(seen));
            }
            if (best * 10 >= std::abs(jump) * 6)
                ++kept;
        }
    }
    return edges == 0 ? 0.0 : double(kept) / edges;
}

} // namespace

// The program drawn larger to fill a large screen: the scale chosen for each screen size, the
// screens' controls at their twip geometry times the scale, and pictures made from their large
// rendering rather than enlarged.
class TestScreenScale : public QObject, private ScreenFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { startFixture(); }
    void cleanup() { stopFixture(); }

    void scaleForScreen_data();
    void scaleForScreen();
    void menuControlsAtScale();
    void fullScreensCentredOnTheirGround_data();
    void fullScreensCentredOnTheirGround();
    void splashAtScale();
    void handCursorAtScale();
    void messageBoxAndScrollBarsAtScale();
    void listScreenAtScale();
    void pictureSizeFollowsDeviceRatio_data();
    void pictureSizeFollowsDeviceRatio();
    void pictureAsSharpAsItsSource();
};

void TestScreenScale::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), largeScreen);
    QCOMPARE(ScreenScale::factor(), 1.0);
    QCOMPARE(ScreenScale::forScreen(QStringLiteral("auto"), QGuiApplication::primaryScreen()), largeScale);
    const double designPoints = QApplication::font().pointSizeF();
    ScreenScale::apply(largeScale);
    QCOMPARE(ScreenScale::factor(), largeScale);
    // Message boxes and buttons of the default font grow with the screens.
    QCOMPARE(QApplication::font().pointSizeF(), designPoints * largeScale);
}

void TestScreenScale::scaleForScreen_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");

    QTest::newRow("full HD") << "auto" << QSize(1920, 1080) << 1.8;
    QTest::newRow("XGA") << "auto" << QSize(1024, 768) << 1.28;
    QTest::newRow("the design's own") << "auto" << QSize(800, 600) << 1.0;
    QTest::newRow("laptop, the height decides") << "auto" << QSize(1366, 768) << 1.28;
    QTest::newRow("5:4, the width decides") << "auto" << QSize(1280, 1024) << 1.6;
    QTest::newRow("QHD") << "auto" << QSize(2560, 1440) << 2.4;
    QTest::newRow("rounded down so that it fits") << "auto" << QSize(1000, 1000) << 1.25;
    QTest::newRow("a small screen is not shrunk to") << "auto" << QSize(640, 480) << 1.0;
    QTest::newRow("no screen size") << "auto" << QSize() << 1.0;
    QTest::newRow("empty is auto") << "" << QSize(1920, 1080) << 1.8;
    QTest::newRow("any case, blanks") << " AUTO " << QSize(1024, 768) << 1.28;
    QTest::newRow("1 keeps the design size") << "1" << QSize(1920, 1080) << 1.0;
    QTest::newRow("a number") << "1.5" << QSize(1920, 1080) << 1.5;
    QTest::newRow("a number beyond the fit") << "2" << QSize(1024, 768) << 2.0;
    QTest::newRow("a number with blanks") << " 1.25 " << QSize(800, 600) << 1.25;
    QTest::newRow("not a number") << "grande" << QSize(1920, 1080) << 1.8;
    QTest::newRow("a comma is no decimal point") << "1,5" << QSize(1920, 1080) << 1.8;
    QTest::newRow("zero") << "0" << QSize(1920, 1080) << 1.8;
    QTest::newRow("negative") << "-2" << QSize(1024, 768) << 1.28;
    QTest::newRow("absurdly large") << "100" << QSize(1024, 768) << 1.28;
    QTest::newRow("not finite") << "inf" << QSize(800, 600) << 1.0;
}

void TestScreenScale::scaleForScreen()
{
    QFETCH(QString, setting);
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QCOMPARE(ScreenScale::choose(setting, screen), scale);
}

void TestScreenScale::menuControlsAtScale()
{
    inicio menu;
    // Twips times 1.8 / 15, rounded.
    const struct {
        const char* name;
        QRect at;
    } expected[] = {
        {"Image1", {446, 374, 232, 304}},
        {"Image2", {749, 389, 275, 290}},
        {"Image3", {130, 403, 247, 275}},
        {"Image4", {1094, 374, 275, 275}},
        {"Command1", {1253, 994, 146, 45}},
        {"Command2", {1080, 994, 146, 45}},
    };
    for (const auto& control : expected) {
        const QWidget* widget = menu.findChild<QWidget*>(QString::fromLatin1(control.name));
        QVERIFY2(widget, control.name);
        QCOMPARE(widget->geometry(), control.at);
    }
    // "Salir" is MS Sans Serif 8.25, drawn from its 13-pixel bitmaps on the design screen; at
    // 1.8 an outline font of 13 x 1.8 pixels takes its place.
    const QFont salir = menu.findChild<QPushButton*>(QStringLiteral("Command1"))->font();
    QCOMPARE(QFontInfo(salir).pixelSize(), 23);
    QVERIFY(QFontDatabase::isScalable(QFontInfo(salir).family(), QFontInfo(salir).styleName()));
}

void TestScreenScale::fullScreensCentredOnTheirGround_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("designAt");  // the control at the scale, from the design area's top left
    QTest::newRow("menu") << "inicio" << ":/pictures/inicio.jpg" << "Command1" << QRect(1253, 994, 146, 45);
    QTest::newRow("menu's hot zone") << "inicio" << ":/pictures/inicio.jpg" << "Image1" << QRect(446, 374, 232, 304);
    QTest::newRow("sale") << "ventas" << ":/pictures/ventas.jpg" << "Grid1" << Twips::rect(240, 1440, 11175, 5295);
}

// On a 16:9 screen the 4:3 design area stands centred; the bands beside it continue the
// screen's own picture: its edge columns drawn on, never a flat colour.
void TestScreenScale::fullScreensCentredOnTheirGround()
{
    QFETCH(QString, screen);
    QFETCH(QString, picture);
    QFETCH(QString, control);
    QFETCH(QRect, designAt);
    std::unique_ptr<Form> form;
    if (screen == QLatin1String("inicio"))
        form = std::make_unique<inicio>();
    else
        form = std::make_unique<ventas>(Customer{QString::number(db_->addCliente(QStringLiteral("Paz Ana"))),
                                                 QStringLiteral("Paz Ana")});
    form->setGeometry(QGuiApplication::primaryScreen()->geometry());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->size(), largeScreen);
    const QPoint origin(240, 0);  // (1920 - 1440) / 2
    const QWidget* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), designAt.translated(origin));

    const QImage shown = form->grab().toImage();
    const QImage design = Pictures::scaled(picture, largeScale, 1.0).toImage();
    QCOMPARE(design.size(), QSize(1440, 1080));
    // The picture's corners and middle stand in the centred area.
    for (const QPoint at : {QPoint(2, 2), QPoint(1437, 2), QPoint(2, 1077), QPoint(1437, 1077), QPoint(720, 150)})
        QCOMPARE(shown.pixel(at + origin), design.pixel(at));
    // Beside it, the picture's edge drawn on: mirrored at the edge, so no seam.
    for (const int y : {5, 300, 700, 1070}) {
        QCOMPARE(shown.pixel(origin.x() - 1, y), design.pixel(0, y));
        QCOMPARE(shown.pixel(origin.x() - 2, y), design.pixel(1, y));
        QCOMPARE(shown.pixel(origin.x() + 1440, y), design.pixel(1439, y));
        QCOMPARE(shown.pixel(origin.x() + 1441, y), design.pixel(1438, y));
    }
    // No flat colour in either band: down each band its colours change as the picture's do, and
    // across it the weave goes on.
    for (const int x : {0, 120, 239, 1680, 1800, 1919}) {
        QSet<QRgb> down;
        for (int y = 0; y < shown.height(); y += 4)
            down.insert(shown.pixel(x, y));
        QVERIFY2(down.size() > 20, qPrintable(QStringLiteral("column %1: %2 colours").arg(x).arg(down.size())));
    }
    for (const int y : {100, 540, 1000}) {
        QSet<QRgb> across;
        for (int x = 0; x < origin.x(); ++x)
            across.insert(shown.pixel(x, y));
        QVERIFY2(across.size() > 5, qPrintable(QStringLiteral("row %1: %2 colours").arg(y).arg(across.size())));
        // Near the picture's own colours there, not black, grey or any one colour.
        const QColor band = QColor(shown.pixel(100, y));
        const QColor edge = QColor(design.pixel(0, y));
        QVERIFY2(std::abs(band.lightness() - edge.lightness()) < 60,
                 qPrintable(QStringLiteral("row %1: %2 beside %3").arg(y).arg(band.name(), edge.name())));
    }
}

void TestScreenScale::splashAtScale()
{
    frmSplash splash;
    // 7500 x 4485 twips, centred on the screen.
    QCOMPARE(splash.size(), QSize(900, 538));
    QCOMPARE(splash.geometry().center(), QRect(QPoint(0, 0), largeScreen).center());
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const QImage shown = splash.grab().toImage();
    const QImage picture = Pictures::scaled(QStringLiteral(":/pictures/splash.jpg"), largeScale, 1.0).toImage();
    QCOMPARE(picture.size(), QSize(900, 540));
    // The picture 1.8 times its 500 x 300, clipped by the window's last two rows as on the design screen.
    for (const QPoint at : {QPoint(0, 0), QPoint(899, 0), QPoint(0, 537), QPoint(899, 537), QPoint(450, 270)})
        QCOMPARE(shown.pixel(at), picture.pixel(at));
}

void TestScreenScale::handCursorAtScale()
{
    inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    HotZone* zone = menu.hotZone(1);
    QCOMPARE(zone->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(zone, QPoint(20, 20));
    QTRY_COMPARE(zone->mousePointer(), HotZone::customPointer);
    const QCursor hand = zone->cursor();
    QCOMPARE(hand.shape(), Qt::BitmapCursor);
    // At 1.8 every pixel of the 32-pixel hand is a square of two by two, hot spot included.
    QCOMPARE(hand.pixmap().size(), QSize(64, 64));
    QCOMPARE(hand.hotSpot(), QPoint(24, 2));
    const QImage design = QImage(QStringLiteral(":/pictures/hand.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = hand.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            QVERIFY2(drawn.pixel(x, y) == design.pixel(x / 2, y / 2), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestScreenScale::messageBoxAndScrollBarsAtScale()
{
    // The scaled style stands over the one the program would use otherwise.
    auto* scaled = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(scaled);
    const QStyle* design = scaled->baseStyle();
    QVERIFY(design);
    const int designIcon = design->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const int designBar = design->pixelMetric(QStyle::PM_ScrollBarExtent);
    QVERIFY(designIcon > 0 && designBar > 0);

    MessageBox box(QMessageBox::Question, QStringLiteral("Tarquel"), QStringLiteral("¿Borrar?"), nullptr);
    QCOMPARE(box.font().pointSizeF(), QApplication::font().pointSizeF());
    // The icon as many times larger as the text: the design's box shows the style's icon at the
    // largest size it has up to the style's icon size.
    const QSizeF designShown = design->standardIcon(QStyle::SP_MessageBoxQuestion)
                                   .pixmap(QSize(designIcon, designIcon))
                                   .deviceIndependentSize();
    QCOMPARE(box.iconPixmap().deviceIndependentSize().toSize(), (designShown * largeScale).toSize());

    clientes& screen = openScreen<clientes>();
    Q_UNUSED(screen);
    QCOMPARE(grid()->verticalScrollBar()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                grid()->verticalScrollBar()),
             qRound(designBar * largeScale));
    // Lines keep their width.
    QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth),
             design->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

void TestScreenScale::listScreenAtScale()
{
    clientes& screen = openScreen<clientes>();
    QCOMPARE(screen.size(), QSize(1129, 882));
    // Placed by its twips from the centred design area's top left: (1920 - 1440) / 2 + 164.
    QCOMPARE(screen.pos(), QPoint(404, 128));
    QCOMPARE(box("codigo")->geometry(), QRect(43, 763, 175, 34));
    QCOMPARE(control<QPushButton>("Command1")->geometry(), QRect(821, 821, 203, 45));
    QCOMPARE(combo("cargobox")->geometry(), QRect(734, 763, 175, 38));
    QCOMPARE(grid()->geometry(), QRect(43, 230, 909, 463));

    QCOMPARE(control<QLabel>("Label2")->font().pointSizeF(), 9.75 * largeScale);
    QCOMPARE(combo("Combo1")->font().pointSizeF(), 8.25 * largeScale);
    QCOMPARE(control<QPushButton>("Command1")->font().pointSizeF(), 9.75 * largeScale);
    QCOMPARE(grid()->font().pointSizeF(), 9.75 * largeScale);

    // Column widths in twips, drawn at the scale; the twips read back as set.
    const int widths[] = {120, 432, 132, 252};
    for (int column = 0; column < 4; ++column)
        QCOMPARE(grid()->columnWidth(column), widths[column]);
    QCOMPARE(grid()->ColWidth(1), 3600);
    // Rows as tall as the scaled text with the scaled gap.
    QFont design = QApplication::font();
    design.setPointSizeF(design.pointSizeF() / largeScale);
    const double designRow = QFontMetrics(design).height() + 4;
    const int row = grid()->verticalHeader()->defaultSectionSize();
    QVERIFY2(std::abs(row - designRow * largeScale) <= 2.0,
             qPrintable(QStringLiteral("row %1, design %2").arg(row).arg(designRow)));
}

void TestScreenScale::pictureSizeFollowsDeviceRatio_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("pixels");

    QTest::newRow("design") << 1.0 << 1.0 << QSize(800, 600);
    QTest::newRow("full HD") << 1.8 << 1.0 << QSize(1440, 1080);
    QTest::newRow("full HD logical on a 4K screen") << 1.8 << 2.0 << QSize(2880, 2160);
    QTest::newRow("design on a ratio of 2") << 1.0 << 2.0 << QSize(1600, 1200);
    QTest::newRow("XGA") << 1.28 << 1.0 << QSize(1024, 768);
}

void TestScreenScale::pictureSizeFollowsDeviceRatio()
{
    QFETCH(double, scale);
    QFETCH(double, ratio);
    QFETCH(QSize, pixels);
    const QPixmap picture = Pictures::scaled(QStringLiteral(":/pictures/ventas.jpg"), scale, ratio);
    // The screen's own pixels, painted at the scaled size: the ratio is applied once.
    QCOMPARE(picture.size(), pixels);
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.deviceIndependentSize().toSize(), (QSizeF(800, 600) * scale).toSize());
}

void TestScreenScale::pictureAsSharpAsItsSource()
{
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (renderer.isEmpty())
        QSKIP("rsvg-convert (librsvg2-bin) is not installed: the vector source cannot be rendered");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString sourceDir = qEnvironmentVariable("TARQUEL_SOURCE_DIR");
    const QString rendered = folder.filePath(QStringLiteral("inicio.png"));
    QProcess render;
    render.start(renderer, {QStringLiteral("--width"), QStringLiteral("1440"), QStringLiteral("--height"),
                            QStringLiteral("1080"), QStringLiteral("--background-color"), QStringLiteral("#050f2e"),
                            QStringLiteral("--output"), rendered, sourceDir + QStringLiteral("/resources/src/inicio.svg")});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage source(rendered);
    QCOMPARE(source.size(), QSize(1440, 1080));

    const QImage picture = Pictures::scaled(QStringLiteral(":/pictures/inicio.jpg"), largeScale, 1.0).toImage();
    QCOMPARE(picture.size(), source.size());
    const double sharp = keptEdges(picture, source, 80);
    // The design picture blown up the same way: what the screens would show without the large
    // rendering.
    const QImage enlarged = QImage(QStringLiteral(":/pictures/inicio.jpg"))
                                .scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double blurred = keptEdges(enlarged, source, 80);
    qInfo("edges kept: %.3f (enlarged design picture: %.3f)", sharp, blurred);
    QVERIFY2(sharp >= 0.95, qPrintable(QString::number(sharp)));
}

int main(int argc, char** argv)
{
    // The offscreen platform with one large screen, described in a file of its own.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    QFile config(folder.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": %1, "height": %2,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(largeScreen.width())
                     .arg(largeScreen.height())
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());

    QApplication app(argc, argv);
    TestScreenScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenscale.moc"
