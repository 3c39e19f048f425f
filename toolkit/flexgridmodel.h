// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tabrows.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <vector>

// The texts of a grid: rows of cells, nothing else. Rows appended in a burst are announced to
// the view once (flush). A row keeps the tab-separated text it was added with, in one shared
// buffer, until one of its cells is set; so a list of 100,000 rows is filled and emptied with
// next to no allocations.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(int columns, QObject* parent = nullptr);
    ~FlexGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int rows() const { return static_cast<int>(rows_.size()); }
    void setRows(int count);
    int columns() const { return columns_; }
    void setColumns(int count);

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);

    // Appends (or inserts at row) one row; the cells are the text split at tab characters.
    void addItem(const QString& tabSeparated, int row = -1);
    // Appends (or inserts at row) one row of cells; a cell may hold any text, tabs included.
    void addCells(const QStringList& cells, int row = -1);
    // Appends every row at once; rows that fit the columns take over the rows' text as it is.
    // A tab inside a cell's text stays in its cell.
    void addItems(TabRows rows);
    void removeItem(int row);
    // Empties every cell; the number of rows stays.
    void clearTexts();

    // Tells the view about rows appended since the last flush.
    void flush();

private:
    struct Row {
        qsizetype start = 0;   // where the row's text begins in the shared buffer
        qsizetype length = 0;  // its length there
        std::unique_ptr<QStringList> cells;  // the cells one by one, once one of them has been set
    };

    // The text cut after the last cell the grid has columns for.
    QStringView withinColumns(QStringView tabSeparated) const;
    Row stored(QStringView tabSeparated);
    Row held(QStringList cells) const;
    void insertRow(Row row, int at);
    QString cellOf(const Row& row, int column) const;
    void forget(const Row& row);
    void compactIfMostlyUnused();

    std::vector<Row> rows_;
    QString texts_;             // the texts of the rows, one after the other
    qsizetype usedLength_ = 0;  // how much of texts_ rows still point at
    int columns_;
    int announcedRows_ = 0;
};
