// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/flexgrid.h"

#include "toolkit/flexgriddelegate.h"
#include "toolkit/flexgridmodel.h"
#include "toolkit/flexgridstyle.h"
#include "toolkit/twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {
// The width in twips that a new column starts with; the view gets it through Twips::toPixels.
constexpr int defaultColumnTwips = 960;
}

FlexGrid::FlexGrid(int columns, QWidget* parent)
    : QTableView(parent), model_(new FlexGridModel(columns, this)), style_(new FlexGridStyle(this))
{
    // The grid draws through its own style object, which holds the colour of the lines between
    // cells for setGridColor and GridColor.
    setStyle(style_);
    setModel(model_);
    setItemDelegate(new FlexGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections: every row takes the default height set by fitRowsToFont, and columns change
    // width only through setColWidth.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Scrolling by item makes the vertical scroll bar's value a row number, which TopRow and
    // setTopRow rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    // setBackColorSel sets the highlight for both the active and the inactive group, so a selected
    // row keeps its colour when the grid loses focus.
    setBackColorSel(QColor(0, 0, 192));
    setForeColorSel(palette().color(QPalette::HighlightedText));

    // The widths are kept in twips as given, so ColWidth returns them without converting pixels
    // back.
    widthsTwips_.assign(static_cast<size_t>(columns), defaultColumnTwips);
    for (int c = 0; c < columns; ++c)
        setColumnWidth(c, Twips::toPixels(defaultColumnTwips));
    // Four pixels of the design between the lines, more on a scaled screen.
    fitRowsToFont(Twips::toPixels(60));
}

void FlexGrid::fitRowsToFont(int spacing)
{
    // The height comes from lineBox rather than the font's height, so accents over capitals and
    // descenders fit inside the row.
    verticalHeader()->setDefaultSectionSize(FlexGridDelegate::lineBox(font()).height() + spacing);
}

FlexGrid::~FlexGrid()
{
    // The style goes with the grid's children; the grid lets go of it first.
    setStyle(nullptr);
}

void FlexGrid::setGridColor(const QColor& colour)
{
    style_->setGridColour(colour);
    viewport()->update();
}

QColor FlexGrid::GridColor() const
{
    return style_->gridColour();
}

void FlexGrid::keyboardSearch(const QString&)
{
}

int FlexGrid::Rows() const
{
    return model_->rows();
}

void FlexGrid::setRows(int count)
{
    // selecting_ keeps currentChanged from overwriting row_ while the model's removal moves the
    // view's current index.
    selecting_ = true;
    model_->setRows(count);
    selecting_ = false;
    // A current row that fell off the end moves to the last row, or to 0 when the grid is now
    // empty.
    if (row_ >= Rows())
        row_ = rowSel_ = std::max(0, Rows() - 1);
}

int FlexGrid::Cols() const
{
    return model_->columns();
}

void FlexGrid::setCols(int count)
{
    model_->setColumns(count);
    // Existing widths are kept and new columns get the default. Every width is then applied again,
    // because setColumns resets the model and the view drops its pixel widths and hidden columns.
    widthsTwips_.resize(static_cast<size_t>(std::max(0, count)), defaultColumnTwips);
    for (int c = 0; c < count; ++c)
        setColWidth(c, widthsTwips_[static_cast<size_t>(c)]);
}

void FlexGrid::setRow(int row)
{
    row_ = rowSel_ = row;
    showSelection();
}

void FlexGrid::setRowSel(int row)
{
    rowSel_ = row;
    showSelection();
}

bool FlexGrid::moveRowByKey(int key)
{
    // Rows added but not yet announced are pushed to the view first, so that the current index and
    // scrollTo can reach them.
    flush();
    // A page is the rows in view less one, so that the row left last stays on the new page.
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    // For example, a 200-pixel viewport with 20-pixel rows shows 10 rows, so a page moves 9; it is
    // never less than 1.
    const int page = std::max(1, viewport()->height() / rowHeight - 1);
    int row = row_;
    switch (key) {
    case Qt::Key_Up:
        row -= 1;
        break;
    case Qt::Key_Down:
        row += 1;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = Rows() - 1;
        break;
    default:
        return false;
    }
    // On an empty grid the key still counts as handled, but no row is set.
    if (Rows() == 0)
        return true;
    setRow(std::clamp(row, 0, Rows() - 1));
    scrollTo(currentIndex());
    return true;
}

int FlexGrid::TopRow() const
{
    // With scrolling by item, the scroll bar's value is the index of the first row in view.
    return Rows() == 0 ? 0 : verticalScrollBar()->value();
}

void FlexGrid::setTopRow(int row)
{
    // Announces pending rows first, so that the scroll bar's range already covers them.
    flush();
    verticalScrollBar()->setValue(row);
}

int FlexGrid::ColWidth(int column) const
{
    // A column outside the grid reads as 0, the same as a hidden column.
    if (column < 0 || column >= static_cast<int>(widthsTwips_.size()))
        return 0;
    return widthsTwips_[static_cast<size_t>(column)];
}

void FlexGrid::setColWidth(int column, int twips)
{
    if (column < 0 || column >= Cols())
        return;
    widthsTwips_[static_cast<size_t>(column)] = twips;
    // A width of zero or less hides the column and is stored as given; the column's pixel width is
    // left unchanged until a positive width comes.
    setColumnHidden(column, twips <= 0);
    if (twips > 0)
        setColumnWidth(column, Twips::toPixels(twips));
}

QString FlexGrid::TextMatrix(int row, int column) const
{
    return model_->text(row, column);
}

QList<QStringList> FlexGrid::rowTexts() const
{
    QList<QStringList> rows;
    rows.reserve(Rows());
    // Each row gets exactly Cols() texts, because TextMatrix returns an empty text for a cell
    // beyond a row's last tab.
    for (int row = 0; row < Rows(); ++row) {
        QStringList cells;
        cells.reserve(Cols());
        for (int column = 0; column < Cols(); ++column)
            cells << TextMatrix(row, column);
        rows << cells;
    }
    return rows;
}

void FlexGrid::setTextMatrix(int row, int column, const QString& text)
{
    model_->setText(row, column, text);
}

void FlexGrid::AddItem(const QString& tabSeparated, int index)
{
    model_->addItem(tabSeparated, index);
    // Rows are added to the model without telling the view; one queued flush then announces a
    // whole run of AddItem calls as a single insert.
    scheduleFlush();
}

void FlexGrid::addRow(const QStringList& cells, int index)
{
    model_->addCells(cells, index);
    scheduleFlush();
}

void FlexGrid::AddItems(TabRows rows)
{
    model_->addItems(std::move(rows));
    scheduleFlush();
}

void FlexGrid::reload(const QList<int>& widthsTwips, TabRows rows)
{
    // setRows(0) drops every row and Clear empties the model's text buffer; painting is turned
    // back on in case a caller turned it off.
    setRows(0);
    Clear();
    setRedraw(true);
    int column = 0;
    // Widths are applied from column 0 on; columns past the list keep their width, and widths past
    // Cols() are ignored by setColWidth.
    for (const int twips : widthsTwips)
        setColWidth(column++, twips);
    AddItems(std::move(rows));
}

void FlexGrid::RemoveItem(int index)
{
    selecting_ = true;
    model_->removeItem(index);
    selecting_ = false;
    if (row_ >= Rows())
        row_ = rowSel_ = std::max(0, Rows() - 1);
    // The selection is drawn again for the row now at row_, which may be the row that moved up
    // into the removed one's place.
    showSelection();
}

void FlexGrid::Clear()
{
    model_->clearTexts();
}

void FlexGrid::setRedraw(bool redraw)
{
    setUpdatesEnabled(redraw);
}

void FlexGrid::setBackColorSel(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::Highlight, colour);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colour);
    setPalette(colours);
}

void FlexGrid::setForeColorSel(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::HighlightedText, colour);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colour);
    setPalette(colours);
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    flush();
    const bool up = event->key() == Qt::Key_Up;
    // Shift with Up or Down moves only RowSel, one row and clamped to the grid, so the range grows
    // or shrinks while Row stays where it is.
    if (rangeSelection_ && (event->modifiers() & Qt::ShiftModifier) && (up || event->key() == Qt::Key_Down)
        && Rows() > 0) {
        setRowSel(std::clamp(rowSel_ + (up ? -1 : 1), 0, Rows() - 1));
        scrollTo(model_->index(rowSel_, 0));
        event->accept();
        return;
    }
    // The grid moves by rows: Home and End go to the first and the last row, not column.
    if (event->modifiers() == Qt::NoModifier && event->key() != Qt::Key_Up && event->key() != Qt::Key_Down
        && moveRowByKey(event->key())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    flush();
    // A Shift-click on a cell sets RowSel only; a click outside every cell falls through to the
    // normal handling.
    if (rangeSelection_ && event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        if (const QModelIndex at = indexAt(event->position().toPoint()); at.isValid()) {
            setRowSel(at.row());
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Qt delivers press, release, double click, release. The first release reports Click and the
    // double click reports DblClick; this flag swallows the second release so that it does not
    // report a further Click.
    if (afterDoubleClick_) {
        afterDoubleClick_ = false;
        return;
    }
    Q_EMIT Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    afterDoubleClick_ = true;
    Q_EMIT DblClick();
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Follows the operator's moves of the current cell; moves made by showSelection or by row
    // changes are ignored while selecting_ is set.
    if (!selecting_ && current.isValid())
        row_ = rowSel_ = current.row();
}

void FlexGrid::showEvent(QShowEvent* event)
{
    // Pending rows are announced before the first paint, so the grid appears with its rows.
    flush();
    QTableView::showEvent(event);
}

void FlexGrid::scheduleFlush()
{
    // While a flush is already queued, further adds do not queue another.
    if (flushScheduled_)
        return;
    flushScheduled_ = true;
    QMetaObject::invokeMethod(this, &FlexGrid::flush, Qt::QueuedConnection);
}

void FlexGrid::flush()
{
    flushScheduled_ = false;
    // rowCount() counts only the rows the view already knows, so this tells whether the view was
    // empty before this flush.
    const bool wasEmpty = model_->rowCount() == 0;
    model_->flush();
    // When the first rows reach the view, row_ (0 on a fresh grid) is selected.
    if (wasEmpty && Rows() > 0)
        showSelection();
}

void FlexGrid::showSelection()
{
    flush();
    selecting_ = true;
    if (row_ >= 0 && row_ < Rows()) {
        int column = 0;
        // The current index goes on the first column that is not hidden, so the focus frame falls
        // on a visible cell; when every column before the last is hidden, the last column is used.
        while (column < Cols() - 1 && isColumnHidden(column))
            ++column;
        // NoUpdate moves the current index without touching the selection; the select call below
        // then replaces the selection.
        selectionModel()->setCurrentIndex(model_->index(row_, column), QItemSelectionModel::NoUpdate);
        // The selection spans from row_ to rowSel_ in either order, across every column: Row 5
        // with RowSel 2 selects rows 2 to 5.
        const int first = std::clamp(std::min(row_, rowSel_), 0, Rows() - 1);
        const int last = std::clamp(std::max(row_, rowSel_), 0, Rows() - 1);
        selectionModel()->select(QItemSelection(model_->index(first, 0), model_->index(last, Cols() - 1)),
                                 QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
    }
    selecting_ = false;
}
