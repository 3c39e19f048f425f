// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"
#include "tests/support/screenfixture.h"
#include "toolkit/amountbox.h"
#include "toolkit/flexgrid.h"
#include "toolkit/headingline.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// What the operator reads on the screens, checked on the pixels or the geometry where a place
// or a colour is the point: grid lines, heading lines over their columns, whole totals, the
// customer's code, and the keys that press the buttons.
class tst_screenreading : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    // Rows are added only after startFixture has run, since they go through db_. The first
    // customer's id is kept, and that customer gets two lines of the first article, so screens
    // opened for it have rows to show.
    void init();
    void cleanup() { stopFixture(); }

    void gridLines_data();
    void gridLines();
    void headingsStandOverTheirColumns_data();
    void headingsStandOverTheirColumns();
    void amountsShowWhole_data();
    void amountsShowWhole();
    void customerCodeReadsDark();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();

private:
    Form& open(const QString& screen);
    // Id of the first customer, set again by each init. open builds the chosen Customer from it,
    // and customerCodeReadsDark expects it in the codigo box.
    int customer_ = 0;
};

void tst_screenreading::init()
{
    startFixture();
    customer_ = db_->addCliente(u"Garcia, Ana"_s, u"4550001"_s);
    db_->addCliente(u"Lopez, Juan"_s, u"4210002"_s);
    const int article = db_->addArticulo(u"7790001000012"_s, u"Alfajor"_s, u"250.75"_s);
    db_->addArticulo(u"7790001000029"_s, u"Gaseosa"_s, u"1.5"_s);
    db_->addLinea(customer_, article, u"2026-03-01"_s, u"2.5"_s);
    db_->addLinea(customer_, article, u"2026-03-02"_s, u"1"_s);
}

// Maps a screen name to its form. Any name not matched falls through to saldos, which is how the
// "saldos" data rows reach it.
Form& tst_screenreading::open(const QString& screen)
{
    const Customer chosen{QString::number(customer_), u"Garcia, Ana"_s};
    if (screen == u"clientes"_s)
        return openScreen<clientes>();
    if (screen == u"articulos"_s)
        return openScreen<articulos>();
    if (screen == u"traecliente"_s)
        return openScreen<traecliente>();
    // The sale screen gets both articles scanned into Text1, so its grid has at least the two rows
    // gridLines needs.
    if (screen == u"ventas"_s) {
        Form& sale = openScreen<ventas>(chosen);
        scan(box("Text1"), u"7790001000012"_s);
        scan(box("Text1"), u"7790001000029"_s);
        return sale;
    }
    return openScreen<saldos>(chosen);
}

void tst_screenreading::gridLines_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QColor>("colour");
    // Every screen expects light grey lines except the sale, whose lines are white.
    const QColor grey(192, 192, 192);
    QTest::newRow("customers") << "clientes" << grey;
    QTest::newRow("articles") << "articulos" << grey;
    QTest::newRow("picker") << "traecliente" << grey;
    QTest::newRow("sale: white") << "ventas" << QColor(Qt::white);
    QTest::newRow("account") << "saldos" << grey;
}

// The line at the right of a cell and the one under it, as drawn.
void tst_screenreading::gridLines()
{
    QFETCH(QString, screen);
    QFETCH(QColor, colour);
    open(screen);
    FlexGrid* lines = grid();
    settle();
    // Row 1 is read below, so at least two rows must exist.
    QVERIFY(lines->Rows() >= 2);
    const QImage picture = lines->viewport()->grab().toImage();
    const QRect cell = lines->visualRect(lines->model()->index(1, firstShownColumn(lines)));
    // The line is the first pixel outside the cell: a cell spanning x 0 to 99 has its right line
    // at x 100, and its bottom line one pixel under bottom().
    QCOMPARE(QColor(picture.pixel(cell.right() + 1, cell.center().y())), colour);
    QCOMPARE(QColor(picture.pixel(cell.center().x(), cell.bottom() + 1)), colour);
}

void tst_screenreading::headingsStandOverTheirColumns_data()
{
    QTest::addColumn<QString>("screen");
    // The loop pairs the i-th title with firstShownColumn plus i.
    QTest::addColumn<QStringList>("titles");  // in the order of the shown columns
    QTest::newRow("customers") << "clientes"
                               << QStringList{u"Código"_s, u"Apellido y Nombre"_s, u"Teléfono"_s, u"Cargo"_s};
    QTest::newRow("articles") << "articulos" << QStringList{u"Código"_s, u"Descripción"_s, u"Precio"_s};
    QTest::newRow("picker") << "traecliente" << QStringList{u"Código"_s, u"Apellido y Nombre"_s, u"Teléfono"_s};
}

// Each title of the heading line starts over its column: from the column's left edge to a few
// pixels into it, as the blanks of the line were counted for Verdana.
void tst_screenreading::headingsStandOverTheirColumns()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, titles);
    Form& form = open(screen);
    auto* headings = control<HeadingLine>("Label1");
    FlexGrid* list = grid();
    const QFontMetricsF metrics(headings->font());
    QStringList misplaced;
    int column = firstShownColumn(list);
    qsizetype from = 0;
    for (const QString& title : titles) {
        // Searching on from the previous title's position makes a word that appears twice match
        // its later, correctly ordered occurrence. A title not found leaves -1 and fails the
        // check.
        from = headings->text().indexOf(title, from);
        QVERIFY(from >= 0);
        // The title's span is the label's left edge, in form coordinates, plus offsetOf of its
        // first and one-past-last character.
        const qreal left = headings->mapTo(&form, QPoint(0, 0)).x() + headings->offsetOf(from);
        const qreal right = headings->mapTo(&form, QPoint(0, 0)).x() + headings->offsetOf(from + title.size());
        const int columnLeft = list->viewport()->mapTo(&form, QPoint(list->columnViewportPosition(column), 0)).x();
        const int columnRight = columnLeft + list->columnWidth(column);
        // A title may start up to 2 pixels left of its column's edge but must end inside the
        // column.
        if (left < columnLeft - 2 || right > columnRight)
            misplaced << u"%1 from %2 to %3, column from %4 to %5"_s.arg(title).arg(left).arg(right).arg(columnLeft).arg(columnRight);
        ++column;
    }
    // Drawn where it is measured: the first white pixel of the last title.
    const QString last = titles.last();
    const QImage drawn = headings->grab().toImage();
    const int lastLeft = qRound(headings->offsetOf(headings->text().lastIndexOf(last)));
    int firstInk = -1;
    // Scans columns from 4 pixels before the measured start. The first column holding a pixel that
    // is mostly opaque (alpha over 128) and light (grey over 128) is the drawn start. If no such
    // pixel exists, firstInk stays -1 and the check fails unless the measured start is near -1.
    for (int x = lastLeft - 4; x < drawn.width() && firstInk < 0; ++x) {
        for (int y = 0; y < drawn.height(); ++y) {
            if (qAlpha(drawn.pixel(x, y)) > 128 && qGray(drawn.pixel(x, y)) > 128) {
                firstInk = x;
                break;
            }
        }
    }
    QVERIFY2(qAbs(firstInk - lastLeft) <= 2, qPrintable(u"ink at %1, measured %2"_s.arg(firstInk).arg(lastLeft)));
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(u"; "_s)));
}

void tst_screenreading::amountsShowWhole_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("amount");
    // True where the number is too wide for the box at its design font, so a smaller size must be
    // chosen.
    QTest::addColumn<bool>("smaller");
    QTest::newRow("sale total that fits") << "ventas" << "Text2" << "251.5" << false;
    QTest::newRow("sale total of thousands") << "ventas" << "Text2" << "467.425" << true;
    QTest::newRow("sale total far too wide") << "ventas" << "Text2" << "-123456789012.345" << true;
    QTest::newRow("amount owed") << "saldos" << "debe" << "1234567.25" << true;
    QTest::newRow("change") << "saldos" << "Favor" << "98765.43" << true;
    QTest::newRow("amount typed") << "saldos" << "ingresar" << "100000" << true;
}

// An amount box shows its whole number, in a smaller size of its font where the number would not
// fit; the box keeps its place and size.
void tst_screenreading::amountsShowWhole()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, amount);
    QFETCH(bool, smaller);
    open(screen);
    // The box name is turned into bytes because control takes a char pointer.
    auto* shown = control<AmountBox>(box.toUtf8().constData());
    const QRect before = shown->geometry();
    shown->setText(amount);
    settle();
    QCOMPARE(shown->geometry(), before);
    // The point size drops below the design font's exactly when smaller is expected, while
    // boldness is kept.
    QCOMPARE(shown->font().pointSizeF() < shown->designFont().pointSizeF(), smaller);
    QCOMPARE(shown->font().bold(), shown->designFont().bold());
    // The number must fit with 4 pixels to spare.
    QVERIFY(QFontMetrics(shown->font()).horizontalAdvance(amount) < shown->width() - 4);
}

// The customer's code stands dark on the grey of its box.
void tst_screenreading::customerCodeReadsDark()
{
    open(u"clientes"_s);
    // Row 0 must be the first customer, because the code shown has to equal customer_.
    clickRow(grid(), 0);
    QLineEdit* codigo = box("codigo");
    QCOMPARE(codigo->text(), QString::number(customer_));
    const QImage picture = codigo->grab().toImage();
    // The ground is sampled 4 pixels from the right edge at mid-height, away from the text, which
    // is counted only in the left half.
    const QColor ground = picture.pixelColor(picture.width() - 4, picture.height() / 2);
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width() / 2; ++x)
            dark += qGray(picture.pixel(x, y)) < 60 ? 1 : 0;
    }
    // More than 10 pixels with grey under 60 count as dark text; the ground must have grey over
    // 150.
    QVERIFY2(dark > 10, qPrintable(u"dark pixels: %1"_s.arg(dark)));
    QVERIFY(qGray(ground.rgb()) > 150);
}

void tst_screenreading::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("textBox");  // Enter in it presses no button
    QTest::newRow("customers") << "clientes" << "Command4" << "apellido";
    QTest::newRow("articles") << "articulos" << "Command4" << "descripcion";
    QTest::newRow("picker") << "traecliente" << "Command1" << "buscar1";
    QTest::newRow("sale") << "ventas" << "Command4" << "Text2";
    QTest::newRow("account") << "saldos" << "Command2" << "ingresar";
}

// Enter presses the button that has the focus, as Space does; in a text box it presses none.
void tst_screenreading::enterPressesTheFocusedButton()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, textBox);
    open(screen);
    QList<std::shared_ptr<QSignalSpy>> spies;
    // Every button on the screen is spied on, so a key that presses any button, not just the
    // expected one, shows in the total.
    for (QPushButton* each : screen_->findChildren<QPushButton*>())
        spies << std::make_shared<QSignalSpy>(each, &QPushButton::clicked);
    const auto pressed = [&] {
        int count = 0;
        for (const auto& spy : spies)
            count += spy->count();
        return count;
    };
    QLineEdit* text = box(textBox.toUtf8().constData());
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Return);
    // Both the main Return key and the keypad Enter are tried in the text box; neither may press a
    // button.
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(pressed(), 0);

    auto* target = control<QPushButton>(button.toUtf8().constData());
    QSignalSpy clicked(target, &QPushButton::clicked);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    // The target's own count of 1 and the total of 1 together mean Return pressed the focused
    // button and no other, such as a default button.
    QCOMPARE(pressed(), 1);
}

// QTEST_MAIN builds the application and runs each slot, with init and cleanup around every data
// row.
QTEST_MAIN(tst_screenreading)
#include "tst_screenreading.moc"
