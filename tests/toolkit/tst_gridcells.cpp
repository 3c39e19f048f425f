// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/flexgrid.h"
#include "toolkit/flexgridstyle.h"
#include "toolkit/fonts.h"
#include "toolkit/twips.h"

#include <QStyledItemDelegate>
#include <QTest>

#include <type_traits>

// The cells of grid rows: a row keeps the text it was added with until one of its cells is set;
// a whole list can be handed over at once.
class tst_gridcells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingACellKeepsTheOthers_data();
    void settingACellKeepsTheOthers();
    void cellsBeyondTheColumnsStayDropped();
    void insertedRowsTakeTheirPlace();
    void rowsAddedAtOnceReadAsRowsAddedOneByOne_data();
    void rowsAddedAtOnceReadAsRowsAddedOneByOne();
    void controlCharactersStayInTheirCell();
    void valuesWrittenAsTheirText_data();
    void valuesWrittenAsTheirText();
    void rowsHandedOnKeepTheirText();
    void cellsLookAsTheStyleDrawsThem();
    void cellsFitTheirColumn_data();
    void cellsFitTheirColumn();
};

void tst_gridcells::settingACellKeepsTheOthers_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("middle cell") << "a\tb\tc" << 1 << "x" << QStringList{"a", "x", "c"};
    QTest::newRow("a tab stays inside its cell") << "a\tb\tc" << 1 << "x\ty" << QStringList{"a", "x\ty", "c"};
    QTest::newRow("past the cells added") << "a" << 2 << "z" << QStringList{"a", "", "z"};
    QTest::newRow("emptied row") << "" << 0 << "n" << QStringList{"n", "", ""};
}

void tst_gridcells::settingACellKeepsTheOthers()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, cells);
    FlexGrid grid(3);
    grid.AddItem(QStringLiteral("first\trow\t1"));
    grid.AddItem(line);
    grid.setTextMatrix(1, column, text);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(grid.TextMatrix(1, c), cells.at(c));
    QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("row"));

    grid.Clear();
    QCOMPARE(grid.Rows(), 2);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(grid.TextMatrix(1, c), QString());
}

void tst_gridcells::cellsBeyondTheColumnsStayDropped()
{
    FlexGrid grid(2);
    grid.AddItem(QStringLiteral("a\tb\tc\td"));
    grid.setCols(4);
    QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("a"));
    QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("b"));
    QCOMPARE(grid.TextMatrix(0, 2), QString());
    QCOMPARE(grid.TextMatrix(0, 3), QString());
}

void tst_gridcells::insertedRowsTakeTheirPlace()
{
    FlexGrid grid(2);
    grid.AddItem(QStringLiteral("b\t2"));
    grid.AddItem(QStringLiteral("a\t1"), 0);
    grid.AddItem(QStringLiteral("c\t3"));
    QCOMPARE(grid.Rows(), 3);
    QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("1"));
    QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("b"));
    QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("3"));
    // The view learns of appended rows once the event loop has run.
    QCoreApplication::processEvents();
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(grid.model()->data(grid.model()->index(2, 0)).toString(), QStringLiteral("c"));
    QCOMPARE(grid.model()->data(grid.model()->index(0, 1)).toString(), QStringLiteral("1"));
}

using Rows = QList<QStringList>;

void tst_gridcells::rowsAddedAtOnceReadAsRowsAddedOneByOne_data()
{
    QTest::addColumn<Rows>("before");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("into an empty grid") << Rows{} << Rows{{"1", "Pérez", "555"}, {"2", "", "556"}, {"3", "Paz", ""}};
    QTest::newRow("after rows already there") << Rows{{"a", "b", "c"}} << Rows{{"1", "Pérez", "555"}, {"2", "Paz", "9"}};
    QTest::newRow("fewer cells than columns") << Rows{} << Rows{{"1"}, {"2", "Paz"}, {}};
    QTest::newRow("more cells than columns") << Rows{} << Rows{{"1", "Pérez", "555", "Alumnos"}, {"2", "Paz", "9"}};
    QTest::newRow("a tab inside a cell's text") << Rows{} << Rows{{"1", "Pé\trez", "555"}, {"2", "Paz", "9"}};
    QTest::newRow("nothing to add") << Rows{{"a", "b", "c"}} << Rows{};
}

// A whole list handed to the grid at once shows what the same rows added one by one show,
// also once the grid has more columns and once a cell has been set. A tab inside a value stays
// in its cell either way.
void tst_gridcells::rowsAddedAtOnceReadAsRowsAddedOneByOne()
{
    QFETCH(Rows, before);
    QFETCH(Rows, rows);
    FlexGrid oneByOne(3);
    FlexGrid atOnce(3);
    TabRows bulk;
    for (const QStringList& row : before) {
        oneByOne.AddItem(row.join(QLatin1Char('\t')));
        atOnce.AddItem(row.join(QLatin1Char('\t')));
    }
    for (const QStringList& row : rows) {
        oneByOne.addRow(row);
        bulk.startRow();
        for (const QString& cell : row)
            bulk.addCell(cell);
    }
    atOnce.AddItems(std::move(bulk));

    const auto sameCells = [&] {
        QCOMPARE(atOnce.Rows(), oneByOne.Rows());
        for (int r = 0; r < oneByOne.Rows(); ++r) {
            for (int c = 0; c <= oneByOne.Cols(); ++c)
                QCOMPARE(atOnce.TextMatrix(r, c), oneByOne.TextMatrix(r, c));
        }
    };
    sameCells();
    oneByOne.setCols(5);
    atOnce.setCols(5);
    sameCells();
    if (oneByOne.Rows() > 0) {
        oneByOne.setTextMatrix(oneByOne.Rows() - 1, 1, QStringLiteral("x"));
        atOnce.setTextMatrix(atOnce.Rows() - 1, 1, QStringLiteral("x"));
        oneByOne.AddItem(QStringLiteral("z\ty"));
        atOnce.AddItem(QStringLiteral("z\ty"));
        sameCells();
    }
    QCoreApplication::processEvents();
    QCOMPARE(atOnce.model()->rowCount(), oneByOne.Rows());
}

// A value stored with a tab or a line break keeps its column: the next cells stay where they
// belong, the value reads back whole (to be saved unchanged), and it shows on one line.
void tst_gridcells::controlCharactersStayInTheirCell()
{
    TabRows rows;
    rows.startRow();
    rows.addValue(QVariant(7));
    rows.addCell(QStringLiteral("Pé\trez\nGómez"));
    rows.addCell(QStringLiteral("\t"));
    rows.addCell(QStringLiteral("Alumnos"));
    rows.startRow();
    rows.addCell(QStringLiteral("8"));
    rows.addCell(QStringLiteral("Paz"));
    QCOMPARE(rows.widestRow(), 4);
    FlexGrid grid(4);
    grid.AddItems(std::move(rows));
    grid.addRow({QStringLiteral("9"), QStringLiteral("a\tb"), QStringLiteral("c")});
    const QList<QStringList> expected{{"7", "Pé\trez\nGómez", "\t", "Alumnos"}, {"8", "Paz", "", ""}, {"9", "a\tb", "c", ""}};
    QCOMPARE(grid.rowTexts(), expected);

    // Drawn as one line with a blank for each control character.
    FlexGrid plain(4);
    plain.addRow({QStringLiteral("7"), QStringLiteral("Pé rez Gómez"), QStringLiteral(" "), QStringLiteral("Alumnos")});
    for (FlexGrid* shown : {&grid, &plain}) {
        shown->resize(400, 100);
        shown->setColWidth(1, 2400);
        shown->show();
        QCoreApplication::processEvents();
    }
    QCOMPARE(grid.grab(grid.visualRect(grid.model()->index(0, 1))).toImage(),
             plain.grab(plain.visualRect(plain.model()->index(0, 1))).toImage());
}

void tst_gridcells::valuesWrittenAsTheirText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << QVariant(QStringLiteral("Jugo de limón")) << "Jugo de limón";
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "";
    QTest::newRow("NULL text") << QVariant(QMetaType(QMetaType::QString)) << "";
    QTest::newRow("int") << QVariant(42) << "42";
    QTest::newRow("negative int") << QVariant(-2147483647 - 1) << "-2147483648";
    QTest::newRow("unsigned int") << QVariant(4294967295u) << "4294967295";
    QTest::newRow("long long") << QVariant(qlonglong(-9000000000000000000)) << "-9000000000000000000";
    QTest::newRow("unsigned long long") << QVariant(qulonglong(18446744073709551615ull)) << "18446744073709551615";
    QTest::newRow("NULL int") << QVariant(QMetaType(QMetaType::Int)) << QVariant(QMetaType(QMetaType::Int)).toString();
    QTest::newRow("double") << QVariant(12.5) << "12.5";
    QTest::newRow("date") << QVariant(QDate(2026, 3, 7)) << "2026-03-07";
    QTest::newRow("invalid") << QVariant() << "";
}

// A value from the database is written into its cell as QVariant would write it.
void tst_gridcells::valuesWrittenAsTheirText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(value.toString(), text);
    TabRows rows;
    rows.startRow();
    rows.addCell(QStringLiteral("antes"));
    rows.addValue(value);
    rows.addCell(QStringLiteral("después"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.row(0).toString(), QStringLiteral("antes\t") + text + QStringLiteral("\tdespués"));
    QCOMPARE(rows.widestRow(), 3);
}

// Rows are never copied (a copy would write into the other's text); handed on, they keep their
// text, and the rows they left are empty and fill on their own.
void tst_gridcells::rowsHandedOnKeepTheirText()
{
    static_assert(!std::is_copy_constructible_v<TabRows>);
    static_assert(!std::is_copy_assignable_v<TabRows>);
    static_assert(std::is_nothrow_move_constructible_v<TabRows>);

    TabRows first;
    first.startRow();
    first.addCell(QStringLiteral("uno"));
    first.addCell(QStringLiteral("dos"));
    TabRows second(std::move(first));
    QCOMPARE(first.size(), 0);
    QVERIFY(first.text().isEmpty());

    second.startRow();
    second.addCell(QStringLiteral("tres"));
    first.startRow();
    first.addCell(QStringLiteral("otro"));
    QCOMPARE(second.text().toString(), QStringLiteral("uno\tdostres"));
    QCOMPARE(second.row(1).toString(), QStringLiteral("tres"));
    QCOMPARE(first.text().toString(), QStringLiteral("otro"));
    QCOMPARE(first.widestRow(), 1);

    TabRows third;
    third.startRow();
    third.addCell(QStringLiteral("x"));
    third = std::move(second);
    QCOMPARE(third.size(), 2);
    QCOMPARE(third.row(0).toString(), QStringLiteral("uno\tdos"));
    QCOMPARE(second.size(), 0);
    second.startRow();
    second.addCell(QStringLiteral("nuevo"));
    QCOMPARE(second.text().toString(), QStringLiteral("nuevo"));
    QCOMPARE(third.text().toString(), QStringLiteral("uno\tdostres"));
}

namespace {

QImage pictureOf(FlexGrid& grid)
{
    grid.resize(300, 150);
    grid.setColWidth(0, 600);
    grid.setColWidth(1, 2000);
    grid.setColWidth(2, 900);
    grid.AddItem(QStringLiteral("1\tPaz\t12.5"));
    // Figures that fit: one too wide is drawn smaller than the style would (cellsFitTheirColumn).
    grid.AddItem(QStringLiteral("22\tPérez González, María de los Ángeles\t1234.25"));
    grid.AddItem(QStringLiteral("333\t\t-0.5"));
    grid.AddItem(QStringLiteral("4444\tWWWWWWWWWWWWWWWWWWWW\t7"));
    grid.show();
    grid.setFocus();
    grid.setRow(1);
    QCoreApplication::processEvents();
    return grid.grab().toImage();
}

} // namespace

// The grid draws its cells itself, for speed; they look exactly as the style's item painting
// draws them: selection, texts that fit, texts cut with "…", the focus frame.
void tst_gridcells::cellsLookAsTheStyleDrawsThem()
{
    FlexGrid drawnByTheGrid(3);
    FlexGrid drawnByTheStyle(3);
    drawnByTheStyle.setItemDelegate(new QStyledItemDelegate(&drawnByTheStyle));
    QVERIFY(drawnByTheGrid.itemDelegate()->metaObject() != drawnByTheStyle.itemDelegate()->metaObject());
    const QImage byTheGrid = pictureOf(drawnByTheGrid);
    const QImage byTheStyle = pictureOf(drawnByTheStyle);
    QVERIFY(!byTheGrid.isNull());
    QCOMPARE(byTheGrid, byTheStyle);
}

void tst_gridcells::cellsFitTheirColumn_data()
{
    QTest::addColumn<double>("points");  // the grid's Tahoma
    QTest::addColumn<int>("twips");      // the column's width as the screen lays it out
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // as wide: as a wide column; whole / end: smaller or cut on the left; start: cut on the right
    QTest::newRow("sale quantity") << 14.25 << 500 << "2.5" << "as wide";
    QTest::newRow("sale unit price") << 14.25 << 950 << "250.75" << "as wide";
    QTest::newRow("account amount") << 11.25 << 950 << "1250.75" << "as wide";
    QTest::newRow("article price") << 9.75 << 1100 << "250.75" << "as wide";
    QTest::newRow("customer code") << 9.75 << 1000 << "100000" << "as wide";
    // Wider than the column at this size: figures show whole in a smaller font, never shortened.
    QTest::newRow("bar code on the sale") << 14.25 << 1800 << "7790001000012" << "whole";
    QTest::newRow("bar code on the article list") << 9.75 << 1000 << "7790001000012" << "whole";
    QTest::newRow("sale amount of thousands") << 14.25 << 950 << "1250.75" << "whole";
    QTest::newRow("sale total at the design size") << 14.25 << 950 << "1531.25" << "whole";
    QTest::newRow("telephone") << 9.75 << 1000 << "(011) 4555-1234" << "whole";
    // Too wide even for the smallest font: the end, where codes differ, stays in view.
    QTest::newRow("code in a very narrow column") << 9.75 << 450 << "7790001000012" << "end";
    // Words keep their start.
    QTest::newRow("article name") << 9.75 << 1000 << "Alfajor de chocolate triple" << "start";
}

// A cell shows its text from the left exactly as a wide column shows it, up to the edge of its
// own column: no "…" takes the place of the last characters. A figure too wide for its column
// keeps its last character in view, drawn to its end inside the column, and two figures that
// differ only there look different.
void tst_gridcells::cellsFitTheirColumn()
{
    QFETCH(double, points);
    QFETCH(int, twips);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    auto picture = [&](FlexGrid& grid, int columnTwips, const QString& value) {
        grid.setFont(Fonts::tahoma(points));
        grid.resize(600, 80);
        grid.setColWidth(0, columnTwips);
        grid.setColWidth(1, 600);
        // The first row is current and framed; the text stands in the second.
        grid.AddItem(QStringLiteral("a\tb"));
        grid.AddItem(value + QStringLiteral("\tx"));
        grid.show();
        QCoreApplication::processEvents();
        return grid.grab(grid.visualRect(grid.model()->index(1, 0))).toImage();
    };
    FlexGrid narrow(2);
    FlexGrid wide(2);
    const QImage cell = picture(narrow, twips, text);
    const QImage room = picture(wide, 8000, text);
    // The column's last pixel is its grid line.
    QCOMPARE(cell.width(), Twips::toPixels(twips) - 1);
    const int textWidth = QFontMetrics(narrow.font()).horizontalAdvance(text);
    QCOMPARE(textWidth + 2 * FlexGridStyle::textMargin <= cell.width(), shown == QLatin1String("as wide"));
    if (shown == QLatin1String("as wide") || shown == QLatin1String("start")) {
        QCOMPARE(cell, room.copy(0, 0, cell.width(), cell.height()));
        return;
    }
    // Ink in a column of the cell: any pixel unlike the ground, as the wide column shows it far
    // right of its text, between the grid lines above and below.
    const QRgb ground = room.pixel(room.width() - 3, room.height() / 2);
    auto inked = [&](int x) {
        for (int y = 1; y + 1 < cell.height(); ++y)
            if (cell.pixel(x, y) != ground)
                return true;
        return false;
    };
    // The last character ends inside the cell, before its margin, and not far from it.
    QVERIFY(!inked(cell.width() - 1));
    int lastInk = cell.width() - 1;
    while (lastInk > 0 && !inked(lastInk))
        --lastInk;
    QVERIFY2(lastInk >= cell.width() - 1 - 3 * FlexGridStyle::textMargin - QFontMetrics(narrow.font()).averageCharWidth(),
             qPrintable(QString::number(lastInk)));
    // Another last character shows; drawn whole, so does another first one.
    auto differs = [&](const QString& sibling) {
        FlexGrid other(2);
        return picture(other, twips, sibling) != cell;
    };
    const QChar last = text.back() == QLatin1Char('4') ? QLatin1Char('9') : QLatin1Char('4');
    QVERIFY(differs(text.left(text.size() - 1) + last));
    const QChar first = text.front() == QLatin1Char('1') ? QLatin1Char('8') : QLatin1Char('1');
    QCOMPARE(differs(first + text.mid(1)), shown == QLatin1String("whole"));
}

QTEST_MAIN(tst_gridcells)
#include "tst_gridcells.moc"
