#include "toolkit/flexgrid.h"

#include <QTest>

// The cells of grid rows: a row keeps the text it was added with until one of its cells is set.
class tst_gridcells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingACellKeepsTheOthers_data();
    void settingACellKeepsTheOthers();
    void cellsBeyondTheColumnsStayDropped();
    void insertedRowsTakeTheirPlace();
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

QTEST_MAIN(tst_gridcells)
#include "tst_gridcells.moc"
