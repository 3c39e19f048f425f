#include "toolkit/flexgridmodel.h"

FlexGridModel::FlexGridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns)
{
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : announcedRows_;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return text(index.row(), index.column());
}

void FlexGridModel::setRows(int count)
{
    flush();
    count = std::max(0, count);
    if (count == rows()) {
        return;
    }
    if (count < rows()) {
        beginRemoveRows({}, count, rows() - 1);
        rows_.resize(static_cast<size_t>(count));
        announcedRows_ = count;
        endRemoveRows();
    } else {
        beginInsertRows({}, rows(), count - 1);
        rows_.resize(static_cast<size_t>(count), QStringList());
        announcedRows_ = count;
        endInsertRows();
    }
}

void FlexGridModel::setColumns(int count)
{
    flush();
    beginResetModel();
    columns_ = std::max(0, count);
    endResetModel();
}

QString FlexGridModel::text(int row, int column) const
{
    if (row < 0 || row >= rows() || column < 0)
        return {};
    const QStringList& cells = rows_[static_cast<size_t>(row)];
    return column < cells.size() ? cells.at(column) : QString();
}

void FlexGridModel::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns_)
        return;
    QStringList& cells = rows_[static_cast<size_t>(row)];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    if (row < announcedRows_)
        Q_EMIT dataChanged(index(row, column), index(row, column));
}

QStringList FlexGridModel::cellsOf(const QString& tabSeparated) const
{
    QStringList cells = tabSeparated.split(QLatin1Char('\t'));
    if (cells.size() > columns_)
        cells.erase(cells.begin() + columns_, cells.end());
    return cells;
}

void FlexGridModel::addItem(const QString& tabSeparated, int row)
{
    if (row < 0 || row >= rows()) {
        rows_.push_back(cellsOf(tabSeparated));
        return;
    }
    flush();
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, cellsOf(tabSeparated));
    ++announcedRows_;
    endInsertRows();
}

void FlexGridModel::removeItem(int row)
{
    if (row < 0 || row >= rows())
        return;
    flush();
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    --announcedRows_;
    endRemoveRows();
}

void FlexGridModel::clearTexts()
{
    flush();
    for (QStringList& cells : rows_)
        cells.clear();
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rows() - 1, std::max(0, columns_ - 1)));
}

void FlexGridModel::flush()
{
    if (announcedRows_ == rows())
        return;
    beginInsertRows({}, announcedRows_, rows() - 1);
    announcedRows_ = rows();
    endInsertRows();
}
