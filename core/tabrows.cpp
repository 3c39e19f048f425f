// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tabrows.h"

#include "core/numbertext.h"
#include "core/utf8text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

TabRows::TabRows(TabRows&& other) noexcept
    : buffer_(std::move(other.buffer_)), chars_(std::exchange(other.chars_, nullptr)),
      used_(std::exchange(other.used_, 0)), starts_(std::exchange(other.starts_, {})),
      expectedRows_(std::exchange(other.expectedRows_, 0)), cellsInRow_(std::exchange(other.cellsInRow_, 0)),
      widestRow_(std::exchange(other.widestRow_, 0)), tabsInCells_(std::exchange(other.tabsInCells_, {}))
{
    other.buffer_ = QString();
}

TabRows& TabRows::operator=(TabRows&& other) noexcept
{
    if (this != &other) {
        buffer_ = std::exchange(other.buffer_, QString());
        chars_ = std::exchange(other.chars_, nullptr);
        used_ = std::exchange(other.used_, 0);
        starts_ = std::exchange(other.starts_, {});
        expectedRows_ = std::exchange(other.expectedRows_, 0);
        cellsInRow_ = std::exchange(other.cellsInRow_, 0);
        widestRow_ = std::exchange(other.widestRow_, 0);
        tabsInCells_ = std::exchange(other.tabsInCells_, {});
    }
    return *this;
}

void TabRows::reserveRows(qsizetype count)
{
    if (count <= 0)
        return;
    starts_.reserve(static_cast<size_t>(count));
    expectedRows_ = count;
}

void TabRows::startRow()
{
    constexpr qsizetype sampleRows = 64;
    if (static_cast<qsizetype>(starts_.size()) == sampleRows && expectedRows_ > sampleRows) {
        // The rows so far tell how long the rest will be: the text is given its room at once,
        // with a quarter to spare, instead of doubling again and again.
        const qsizetype expected = used_ / sampleRows * expectedRows_ * 5 / 4;
        if (expected > buffer_.size())
            grow(expected - used_);
    }
    starts_.push_back(used_);
    cellsInRow_ = 0;
}

void TabRows::grow(qsizetype needed)
{
    // Doubling: a list of unknown length is written with a handful of allocations.
    buffer_.resize(std::max({used_ + needed, 2 * buffer_.size(), qsizetype(4096)}));
    chars_ = buffer_.data();
}

QChar* TabRows::copyText(QChar* room, QStringView text)
{
    // Plain 16-bit units, so that the copy and the count run over several characters at a time.
    const char16_t* from = text.utf16();
    char16_t* to = reinterpret_cast<char16_t*>(room);
    const qsizetype length = text.size();
    int tabs = 0;
    for (qsizetype i = 0; i < length; ++i) {
        to[i] = from[i];
        tabs += from[i] == u'\t';
    }
    if (tabs > 0) {
        const qsizetype at = room - chars_;
        for (qsizetype i = 0; i < length; ++i) {
            if (from[i] == u'\t')
                tabsInCells_.push_back(at + i);
        }
    }
    room += length;
    return room;
}

void TabRows::addUtf8(QByteArrayView text)
{
    // UTF-16 never takes more units than UTF-8 takes bytes: room for the bytes is room enough,
    // and what the decoding leaves over is given back.
    QChar* room = cellRoom(text.size());
    QChar* end = Utf8Text::decodeInto(text, room);
    // A tab inside the value is part of the cell, as in copyText (a tab byte is a tab in UTF-8).
    if (!text.isEmpty() && std::memchr(text.data(), '\t', static_cast<size_t>(text.size()))) {
        for (const QChar* c = room; c != end; ++c) {
            if (*c == QLatin1Char('\t'))
                tabsInCells_.push_back(c - chars_);
        }
    }
    used_ = end - chars_;
}

void TabRows::addCell(QStringView lead, QStringView text)
{
    copyText(copyText(cellRoom(lead.size() + text.size()), lead), text);
}

template <typename Integer>
void TabRows::addInteger(Integer number)
{
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, number);
    QChar* room = cellRoom(written.ptr - digits);
    for (const char* digit = digits; digit != written.ptr; ++digit)
        *room++ = QLatin1Char(*digit);
}

void TabRows::addValue(const QVariant& value)
{
    const void* stored = value.constData();
    // Read where the value keeps it: no copy, no conversion on the way into the row.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        addCell(*static_cast<const QString*>(stored));
        return;
    case QMetaType::Int:
        addInteger(*static_cast<const int*>(stored));
        return;
    case QMetaType::UInt:
        addInteger(*static_cast<const uint*>(stored));
        return;
    case QMetaType::LongLong:
        addInteger(*static_cast<const qlonglong*>(stored));
        return;
    case QMetaType::ULongLong:
        addInteger(*static_cast<const qulonglong*>(stored));
        return;
    default:
        addCell(value.toString());
    }
}

void TabRows::addNumber(const QVariant& value)
{
    QString spare;
    addCell(NumberText::fromValueView(value, spare));
}

void TabRows::addNumber(QStringView text)
{
    if (text.isNull()) {
        addCell(QStringView());
        return;
    }
    if (const std::optional<QStringView> plain = NumberText::plainDecimal(text)) {
        addCell(*plain);
        return;
    }
    addCell(NumberText::fromValue(QVariant(text.toString())));
}

QStringView TabRows::row(qsizetype index) const
{
    const auto at = static_cast<size_t>(index);
    const qsizetype end = at + 1 < starts_.size() ? starts_[at + 1] : used_;
    return text().mid(starts_[at], end - starts_[at]);
}

QStringList TabRows::cells(qsizetype index) const
{
    const auto at = static_cast<size_t>(index);
    const qsizetype start = starts_[at];
    const QStringView line = row(index);
    auto inner = std::lower_bound(tabsInCells_.begin(), tabsInCells_.end(), start);
    QStringList cells;
    qsizetype cellStart = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('\t'))
            continue;
        if (inner != tabsInCells_.end() && *inner == start + i) {
            ++inner;
            continue;
        }
        cells << line.mid(cellStart, i - cellStart).toString();
        cellStart = i + 1;
    }
    cells << line.mid(cellStart).toString();
    return cells;
}

QString TabRows::takeText()
{
    buffer_.truncate(used_);
    QString text = std::move(buffer_);
    buffer_ = QString();
    chars_ = nullptr;
    used_ = 0;
    starts_.clear();
    expectedRows_ = 0;
    cellsInRow_ = 0;
    widestRow_ = 0;
    tabsInCells_.clear();
    return text;
}
