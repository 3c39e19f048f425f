// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tabrows.h"

#include <QTableView>

#include <QList>
#include <QStringList>

class FlexGridModel;
class FlexGridStyle;

// A list of rows and columns of text without heading rows, driven the way the screens drive it:
// Rows, Row, RowSel, TopRow, ColWidth (in twips, 0 hides a column), TextMatrix, AddItem with
// tab-separated cells, RemoveItem and Clear. Click and DblClick report the mouse.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(int columns, QWidget* parent = nullptr);
    ~FlexGrid() override;

    int Rows() const;
    void setRows(int count);
    int Cols() const;
    void setCols(int count);

    // The current row; 0 while the grid is empty.
    int Row() const { return row_; }
    void setRow(int row);
    // The other end of the selection; setting Row collapses the selection to that row.
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    // Whether Shift with a click or an up or down arrow moves RowSel, so that the operator marks
    // several rows at once; off unless a screen asks for it.
    void setRangeSelection(bool on) { rangeSelection_ = on; }
    // Moves the current row as Up, Down, Page Up, Page Down, Home or End would, keeping it in
    // view, so that a box beside the grid can steer it; false for any other key (nothing moves).
    bool moveRowByKey(int key);
    // The first row in view.
    int TopRow() const;
    void setTopRow(int row);

    int ColWidth(int column) const;
    void setColWidth(int column, int twips);

    QString TextMatrix(int row, int column) const;
    // Every row's cells, one text per column, in the grid's order.
    QList<QStringList> rowTexts() const;
    void setTextMatrix(int row, int column, const QString& text);

    void AddItem(const QString& tabSeparated, int index = -1);
    // Appends (or inserts at index) one row of cells; a cell may hold any text, tabs included.
    void addRow(const QStringList& cells, int index = -1);
    // Appends every row, as AddItem would one after the other.
    void AddItems(TabRows rows);
    void RemoveItem(int index);
    // Empties every cell; the rows stay.
    void Clear();
    // Drops every row, sets the column widths (in twips, from the first column on) and appends
    // the rows: the way every list screen fills its grid afresh.
    void reload(const QList<int>& widthsTwips, TabRows rows = {});

    // Rows as high as the grid's font needs, accents over capitals included, plus spacing pixels.
    void fitRowsToFont(int spacing);

    // Whether the grid repaints itself.
    bool Redraw() const { return updatesEnabled(); }
    void setRedraw(bool redraw);

    void setBackColorSel(const QColor& colour);
    void setForeColorSel(const QColor& colour);

    // The colour of the lines between the cells; light grey unless set.
    void setGridColor(const QColor& colour);
    QColor GridColor() const;

    FlexGridModel* gridModel() const { return model_; }

    // Typed characters never move the current row: only the arrow keys and the mouse do.
    void keyboardSearch(const QString& search) override;

Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleFlush();
    void flush();
    void showSelection();

    FlexGridModel* model_;
    FlexGridStyle* style_;
    std::vector<int> widthsTwips_;
    int row_ = 0;
    int rowSel_ = 0;
    bool flushScheduled_ = false;
    bool selecting_ = false;
    bool afterDoubleClick_ = false;
    bool rangeSelection_ = false;
};
