#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The texts of a grid: rows of cells, nothing else. Rows appended in a burst are announced to
// the view once (flush), so that refilling a list of 100,000 rows stays cheap.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(int columns, QObject* parent = nullptr);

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
    void removeItem(int row);
    // Empties every cell; the number of rows stays.
    void clearTexts();

    // Tells the view about rows appended since the last flush.
    void flush();

private:
    QStringList cellsOf(const QString& tabSeparated) const;

    std::vector<QStringList> rows_;
    int columns_;
    int announcedRows_ = 0;
};
