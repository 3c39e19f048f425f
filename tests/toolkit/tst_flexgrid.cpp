// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/flexgrid.h"
#include "toolkit/twips.h"

#include <QSignalSpy>
#include <QTest>

// The grid as the screens drive it.
class tst_flexgrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a new grid of 3 columns, 300 by 120 pixels, shown and exposed, so that
    // visualRect and mouse clicks act on real cells.
    void init();
    void cleanup();

    void addItemSplitsCellsAtTabs_data();
    void addItemSplitsCellsAtTabs();
    void refillEmptiesAndClearKeepsRows();
    void removeItemOfTheCurrentRow_data();
    void removeItemOfTheCurrentRow();
    void columnWidthZeroHidesTheColumn();
    void topRowScrollsTheList();
    void clickMovesTheCurrentRow();
    void clickOnAnEmptyGridStillClicks();
    void doubleClickReportsOnce();
    void arrowKeysMoveTheCurrentRow();
    void settingRowCollapsesTheSelection();
    void hundredThousandRows();

private:
    QPoint cellCentre(int row, int column) const;
    void fill(int rows);

    std::unique_ptr<FlexGrid> grid;
};

void tst_flexgrid::init()
{
    grid = std::make_unique<FlexGrid>(3);
    grid->resize(300, 120);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
}

// Destroying the grid here keeps rows, selection and scrolling from one test out of the next.
void tst_flexgrid::cleanup()
{
    grid.reset();
}

// Pending events are processed first, since the view learns of appended rows only once the event
// loop runs; until then the rectangle of a new row is not laid out.
QPoint tst_flexgrid::cellCentre(int row, int column) const
{
    QCoreApplication::processEvents();
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// Row r holds r, "name r" and r * 10. For example, row 2 is "2", "name 2", "20", which the click
// tests read back.
void tst_flexgrid::fill(int rows)
{
    for (int r = 0; r < rows; ++r)
        grid->AddItem(QStringLiteral("%1\tname %1\t%2").arg(r).arg(r * 10));
}

// A line is split at tabs into the 3 columns. Missing cells read as empty, and cells past the last
// column are dropped, so "a\tb\tc\td" keeps a, b and c.
void tst_flexgrid::addItemSplitsCellsAtTabs_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("three cells") << "1\tGarcía\t555" << QStringList{"1", "García", "555"};
    QTest::newRow("fewer cells") << "7" << QStringList{"7", "", ""};
    QTest::newRow("empty middle") << "2\t\tx" << QStringList{"2", "", "x"};
    QTest::newRow("more cells than columns") << "a\tb\tc\td" << QStringList{"a", "b", "c"};
}

void tst_flexgrid::addItemSplitsCellsAtTabs()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    grid->AddItem(line);
    QCOMPARE(grid->Rows(), 1);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(grid->TextMatrix(0, c), cells.at(c));
    // Reading past the last column or the last row gives an empty text rather than failing.
    QCOMPARE(grid->TextMatrix(0, 3), QString());
    QCOMPARE(grid->TextMatrix(1, 0), QString());
}

// Clear empties every cell but keeps the 5 rows, while setRows(0) drops them and puts the current
// row back to 0. AddItem with an index inserts before that row, which pushes row 1 ("1") down to
// row 2.
void tst_flexgrid::refillEmptiesAndClearKeepsRows()
{
    fill(5);
    grid->Clear();
    QCOMPARE(grid->Rows(), 5);
    QCOMPARE(grid->TextMatrix(2, 1), QString());
    grid->setRows(0);
    QCOMPARE(grid->Rows(), 0);
    QCOMPARE(grid->Row(), 0);
    fill(2);
    QCOMPARE(grid->Rows(), 2);
    QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("name 1"));
    // Insert before a row.
    grid->AddItem(QStringLiteral("x\ty\tz"), 1);
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("x"));
    QCOMPARE(grid->TextMatrix(2, 0), QStringLiteral("1"));
}

// With rows "0", "1" and "2": removing row 1 leaves the current row at 1, which now holds "2".
// Removing the last row moves the current row up to 1 ("1"), and removing row 0 leaves it at 0,
// which holds the former row 1.
void tst_flexgrid::removeItemOfTheCurrentRow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QString>("firstCellAfter");
    QTest::newRow("middle row") << 1 << 1 << "2";
    QTest::newRow("last row") << 2 << 1 << "1";
    QTest::newRow("first row") << 0 << 0 << "1";
}

void tst_flexgrid::removeItemOfTheCurrentRow()
{
    QFETCH(int, current);
    QFETCH(int, expectedRow);
    QFETCH(QString, firstCellAfter);
    fill(3);
    grid->setRow(current);
    grid->RemoveItem(grid->Row());
    QCOMPARE(grid->Rows(), 2);
    QCOMPARE(grid->Row(), expectedRow);
    QCOMPARE(grid->TextMatrix(grid->Row(), 0), firstCellAfter);
}

// Widths are given in twips. A width of 0 hides the column and reads back as 0, a hidden cell
// still keeps its text, and any nonzero width shows the column again.
void tst_flexgrid::columnWidthZeroHidesTheColumn()
{
    grid->setColWidth(0, 0);
    grid->setColWidth(1, 1500);
    fill(2);
    QVERIFY(grid->isColumnHidden(0));
    QCOMPARE(grid->ColWidth(0), 0);
    QCOMPARE(grid->columnWidth(1), Twips::toPixels(1500));
    // A hidden cell is still read back.
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("1"));
    grid->setColWidth(0, 600);
    QVERIFY(!grid->isColumnHidden(0));
}

// Fifty rows overflow the 120-pixel view. After setTopRow(20), the row at the top edge of the
// viewport is row 20.
void tst_flexgrid::topRowScrollsTheList()
{
    fill(50);
    QCOMPARE(grid->TopRow(), 0);
    grid->setTopRow(20);
    QCOMPARE(grid->TopRow(), 20);
    QCOMPARE(grid->rowAt(0), 20);
}

void tst_flexgrid::clickMovesTheCurrentRow()
{
    fill(4);
    QSignalSpy clicks(grid.get(), &FlexGrid::Click);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(grid->TextMatrix(grid->Row(), 1), QStringLiteral("name 2"));
}

// A click with no rows still emits Click. Row stays 0, and reading that missing row gives an empty
// text.
void tst_flexgrid::clickOnAnEmptyGridStillClicks()
{
    QSignalSpy clicks(grid.get(), &FlexGrid::Click);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(grid->Row(), 0);
    QCOMPARE(grid->TextMatrix(grid->Row(), 0), QString());
}

// The double click must emit DblClick exactly once; the press before it may emit one Click, but no
// more.
void tst_flexgrid::doubleClickReportsOnce()
{
    fill(3);
    QSignalSpy clicks(grid.get(), &FlexGrid::Click);
    QSignalSpy doubles(grid.get(), &FlexGrid::DblClick);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(grid->Row(), 1);
    QVERIFY(clicks.count() <= 1);
}

// The grid needs focus for the arrow keys to move the current row: down twice from row 0 gives row
// 2, and up once gives row 1.
void tst_flexgrid::arrowKeysMoveTheCurrentRow()
{
    fill(3);
    grid->setFocus();
    QCOMPARE(grid->Row(), 0);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QCOMPARE(grid->Row(), 2);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    QCOMPARE(grid->Row(), 1);
}

// With Row set to 1 and RowSel set to 3, rows 1 to 3 are selected, which makes 3 rows. Setting Row
// again collapses the selection to that single row, and RowSel follows it.
void tst_flexgrid::settingRowCollapsesTheSelection()
{
    fill(5);
    grid->setRow(1);
    grid->setRowSel(3);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 3);
    grid->setRow(4);
    QCOMPARE(grid->RowSel(), 4);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid->selectionModel()->selectedRows().first().row(), 4);
}

// Redraw stays off while 100,000 rows are appended. The model reports them all once events are
// processed, and setRows(0) empties the model at once, without waiting for the event loop.
void tst_flexgrid::hundredThousandRows()
{
    grid->setRedraw(false);
    fill(100000);
    grid->setRedraw(true);
    QCOMPARE(grid->Rows(), 100000);
    QCOMPARE(grid->TextMatrix(99999, 1), QStringLiteral("name 99999"));
    QCoreApplication::processEvents();
    QCOMPARE(grid->model()->rowCount(), 100000);
    grid->setRows(0);
    QCOMPARE(grid->model()->rowCount(), 0);
}

QTEST_MAIN(tst_flexgrid)
#include "tst_flexgrid.moc"
