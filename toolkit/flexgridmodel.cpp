// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/flexgridmodel.h"

#include <algorithm>

FlexGridModel::FlexGridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns)
{
}

FlexGridModel::~FlexGridModel() = default;

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // The view is told only announcedRows_; rows appended by addItem, addCells and addItems stay
    // unannounced until flush, so a batch reaches the view as one insert.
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
    // Pending rows are announced first, so that the removal or insertion ranges below match the
    // rows the view knows.
    flush();
    count = std::max(0, count);
    if (count == rows()) {
        return;
    }
    if (count < rows()) {
        beginRemoveRows({}, count, rows() - 1);
        if (count == 0) {
            // Emptying the list (every refill does) needs no row by row accounting.
            usedLength_ = 0;
        } else {
            for (size_t r = static_cast<size_t>(count); r < rows_.size(); ++r)
                forget(rows_[r]);
        }
        rows_.resize(static_cast<size_t>(count));
        announcedRows_ = count;
        // The buffer is compacted before endRemoveRows, while the row offsets are no longer read
        // by the view.
        compactIfMostlyUnused();
        endRemoveRows();
    } else {
        beginInsertRows({}, rows(), count - 1);
        // New rows are empty: no cells and a length of 0, so every cell in them reads as empty.
        rows_.resize(static_cast<size_t>(count));
        announcedRows_ = count;
        endInsertRows();
    }
}

void FlexGridModel::setColumns(int count)
{
    flush();
    // A change of columns resets the whole model, and every view index is dropped.
    beginResetModel();
    columns_ = std::max(0, count);
    endResetModel();
}

// A row either holds its cells one by one or is a slice of texts_. In a slice, "a\tb\tc" for
// column 1 skips the first tab and returns "b", and column 5 runs out of tabs and returns an empty
// text.
QString FlexGridModel::cellOf(const Row& row, int column) const
{
    if (row.cells)
        return column < row.cells->size() ? row.cells->at(column) : QString();
    const QStringView joined = QStringView(texts_).mid(row.start, row.length);
    qsizetype start = 0;
    for (int c = 0; c < column; ++c) {
        const qsizetype tab = joined.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            return {};
        start = tab + 1;
    }
    const qsizetype end = joined.indexOf(QLatin1Char('\t'), start);
    return joined.mid(start, end < 0 ? joined.size() - start : end - start).toString();
}

QString FlexGridModel::text(int row, int column) const
{
    if (row < 0 || row >= rows() || column < 0)
        return {};
    return cellOf(rows_[static_cast<size_t>(row)], column);
}

void FlexGridModel::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns_)
        return;
    Row& cells = rows_[static_cast<size_t>(row)];
    // The row's slice is split into cells, and forget takes its length out of usedLength_ before
    // the row stops pointing into the buffer.
    if (!cells.cells) {
        // From now on the row is held cell by cell, so that a cell may hold any text.
        auto split = std::make_unique<QStringList>();
        if (cells.length > 0)
            *split = QStringView(texts_).mid(cells.start, cells.length).toString().split(QLatin1Char('\t'));
        forget(cells);
        cells = Row{0, 0, std::move(split)};
    }
    while (cells.cells->size() <= column)
        cells.cells->append(QString());
    (*cells.cells)[column] = text;
    // Rows the view has not been told of get no dataChanged; the insert that flush announces
    // covers them.
    if (row < announcedRows_)
        Q_EMIT dataChanged(index(row, column), index(row, column));
}

// Cuts the text at the columns_-th tab: with 2 columns, "a\tb\tc" becomes "a\tb". With no columns
// nothing is kept.
QStringView FlexGridModel::withinColumns(QStringView tabSeparated) const
{
    if (columns_ <= 0)
        return {};
    int tabs = 0;
    const QChar* chars = tabSeparated.data();
    for (qsizetype i = 0; i < tabSeparated.size(); ++i) {
        if (chars[i] == QLatin1Char('\t') && ++tabs == columns_)
            return tabSeparated.left(i);
    }
    return tabSeparated;
}

FlexGridModel::Row FlexGridModel::stored(QStringView tabSeparated)
{
    const QStringView text = withinColumns(tabSeparated);
    // The row remembers where its text starts in texts_ and how long it is; the text is appended
    // to the end of the buffer.
    Row row{texts_.size(), text.size(), nullptr};
    texts_.append(text);
    usedLength_ += text.size();
    return row;
}

void FlexGridModel::forget(const Row& row)
{
    // usedLength_ counts only the buffer characters that live rows point to; rows holding their
    // own cells take no room there.
    if (!row.cells)
        usedLength_ -= row.length;
}

// The buffer is written anew when most of it belongs to rows that are gone.
void FlexGridModel::compactIfMostlyUnused()
{
    if (usedLength_ == 0) {
        // The room stays: the next fill of the list is likely of the same size.
        texts_.resize(0);
        return;
    }
    // Only a buffer of at least 4096 characters that is no more than half in use is rewritten:
    // 10000 characters with 4000 in use shrink to 4000.
    if (texts_.size() < 4096 || usedLength_ * 2 > texts_.size())
        return;
    QString compacted;
    compacted.reserve(usedLength_);
    // Live slices are copied in row order, and each row's start moves to its new place.
    for (Row& row : rows_) {
        if (row.cells)
            continue;
        const qsizetype start = compacted.size();
        compacted.append(QStringView(texts_).mid(row.start, row.length));
        row.start = start;
    }
    texts_ = std::move(compacted);
}

void FlexGridModel::addItem(const QString& tabSeparated, int row)
{
    insertRow(stored(tabSeparated), row);
}

void FlexGridModel::addCells(const QStringList& cells, int row)
{
    const bool tabInside = std::any_of(cells.cbegin(), cells.cend(),
                                       [](const QString& cell) { return cell.contains(QLatin1Char('\t')); });
    // A cell holding a tab is kept with the cells one by one, because a joined row would split
    // that cell in two.
    insertRow(tabInside ? held(cells) : stored(cells.join(QLatin1Char('\t'))), row);
}

void FlexGridModel::insertRow(Row stored, int row)
{
    // An index that is negative or past the end appends the row without announcing it; an insert
    // in the middle first flushes, so that the view's row numbers stay right.
    if (row < 0 || row >= rows()) {
        rows_.push_back(std::move(stored));
        return;
    }
    flush();
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, std::move(stored));
    ++announcedRows_;
    endInsertRows();
}

FlexGridModel::Row FlexGridModel::held(QStringList cells) const
{
    // Cells beyond the grid's columns are dropped.
    if (cells.size() > columns_)
        cells.resize(columns_);
    return Row{0, 0, std::make_unique<QStringList>(std::move(cells))};
}

void FlexGridModel::addItems(TabRows rows)
{
    // The positions listed by tabsInCells are walked in step with the rows; a row whose end lies
    // past the next listed position keeps its cells one by one, and the positions inside it are
    // skipped.
    if (!rows.tabsInCells().empty()) {
        // Rows whose cells hold tabs keep their cells one by one; the others as usual.
        const std::vector<qsizetype>& inner = rows.tabsInCells();
        auto next = inner.begin();
        const QStringView all = rows.text();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QStringView line = rows.row(r);
            const qsizetype end = (line.data() - all.data()) + line.size();
            if (next != inner.end() && *next < end) {
                rows_.push_back(held(rows.cells(r)));
                while (next != inner.end() && *next < end)
                    ++next;
            } else {
                rows_.push_back(stored(line));
            }
        }
        return;
    }
    // Rows wider than the grid are stored one at a time, so that withinColumns can cut each of
    // them.
    if (rows.widestRow() > columns_) {
        // Some rows carry cells beyond the columns: each is cut on its own.
        for (qsizetype r = 0; r < rows.size(); ++r)
            rows_.push_back(stored(rows.row(r)));
        return;
    }
    // The offsets are laid out one row after another, starting where the buffer now ends, and all
    // of rows.text() is then added in a single piece.
    const qsizetype base = texts_.size();
    rows_.reserve(rows_.size() + static_cast<size_t>(rows.size()));
    qsizetype start = base;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const qsizetype length = rows.row(r).size();
        rows_.push_back(Row{start, length, nullptr});
        start += length;
    }
    usedLength_ += rows.text().size();
    // An empty grid takes the rows' text over instead of copying it.
    if (texts_.isEmpty())
        texts_ = rows.takeText();
    else
        texts_.append(rows.text());
}

void FlexGridModel::removeItem(int row)
{
    if (row < 0 || row >= rows())
        return;
    // Pending rows are announced first, so that the removal is reported against rows the view
    // knows.
    flush();
    beginRemoveRows({}, row, row);
    forget(rows_[static_cast<size_t>(row)]);
    rows_.erase(rows_.begin() + row);
    --announcedRows_;
    compactIfMostlyUnused();
    endRemoveRows();
}

void FlexGridModel::clearTexts()
{
    flush();
    // Every row becomes empty but the row count stays; the buffer is emptied while keeping its
    // room.
    for (Row& cells : rows_)
        cells = Row{};
    usedLength_ = 0;
    texts_.resize(0);
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rows() - 1, std::max(0, columns_ - 1)));
}

// Rows appended since the last flush are announced to the view as one insert at the end.
void FlexGridModel::flush()
{
    if (announcedRows_ == rows())
        return;
    beginInsertRows({}, announcedRows_, rows() - 1);
    announcedRows_ = rows();
    endInsertRows();
}
