// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

// Rows of tab-separated cells written one after another into one text, the way a grid keeps
// them: a list of 100,000 rows is read into it without a string of its own per row or cell.
// A tab inside a cell's own text (a value stored with one) stays part of that cell: its place
// is kept apart, so that the cell is never split there.
class TabRows {
public:
    TabRows() = default;
    // Rows are handed on, never copied: the rows moved from are left empty and usable.
    TabRows(TabRows&& other) noexcept;
    TabRows& operator=(TabRows&& other) noexcept;
    TabRows(const TabRows&) = delete;
    TabRows& operator=(const TabRows&) = delete;

    // Room for this many rows, when the count is known beforehand; the room for their text is
    // made once the first rows show how long a row is.
    void reserveRows(qsizetype count);
    // Starts a row; the cells added next belong to it.
    void startRow();
    void addCell(QStringView text) { copyText(cellRoom(text.size()), text); }
    // A cell made of two texts, one after the other.
    void addCell(QStringView lead, QStringView text);
    // A text as UTF-8 bytes, written into the row as it is decoded; a null view is an empty cell.
    void addUtf8(QByteArrayView text);
    // A value as the database gives it: a text as it is, an integer in decimal digits, NULL
    // as the empty text, anything else as QVariant writes it.
    void addValue(const QVariant& value);
    // A number as the database gives it, written as plain decimal text (NumberText::fromValue).
    void addNumber(const QVariant& value);
    // The same for a value as the server writes it as text; a null view is NULL.
    void addNumber(QStringView text);

    qsizetype size() const { return static_cast<qsizetype>(starts_.size()); }
    QStringView row(qsizetype index) const;
    // The most cells any row holds.
    int widestRow() const { return widestRow_; }
    // Where tabs inside a cell's text stand in text(), in order; none in most lists.
    const std::vector<qsizetype>& tabsInCells() const { return tabsInCells_; }
    // The cells of a row, split only at the tabs between cells.
    QStringList cells(qsizetype index) const;
    // Every row, one after the other, with nothing between them.
    QStringView text() const { return QStringView(chars_, used_); }
    // The same text handed over; the rows are left empty.
    QString takeText();

private:
    // Room for a cell of the given length at the end of the row, after its tab.
    QChar* cellRoom(qsizetype length)
    {
        if (starts_.empty())
            startRow();
        const bool first = cellsInRow_ == 0;
        widestRow_ = std::max(widestRow_, ++cellsInRow_);
        const qsizetype needed = length + (first ? 0 : 1);
        if (buffer_.size() - used_ < needed)
            grow(needed);
        QChar* room = chars_ + used_;
        used_ += needed;
        if (!first)
            *room++ = QLatin1Char('\t');
        return room;
    }
    void grow(qsizetype needed);
    // Copies text to room; a tab inside it is noted as part of the cell.
    QChar* copyText(QChar* room, QStringView text);
    template <typename Integer>
    void addInteger(Integer number);

    QString buffer_;            // sized to its capacity; the first used_ characters are the rows
    QChar* chars_ = nullptr;    // buffer_'s characters
    qsizetype used_ = 0;
    std::vector<qsizetype> starts_;
    qsizetype expectedRows_ = 0;
    int cellsInRow_ = 0;
    int widestRow_ = 0;
    std::vector<qsizetype> tabsInCells_;
};
