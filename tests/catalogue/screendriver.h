#pragma once

// Small hands for driving the list screens the way an operator does.

#include "toolkit/flexgrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace ScreenDriver {

// Lets queued grid updates reach the view before it is clicked.
inline void settle()
{
    QApplication::processEvents();
}

inline QPoint cellCentre(FlexGrid* grid, int row, int column)
{
    settle();
    return grid->visualRect(grid->model()->index(row, column)).center();
}

inline void clickRow(FlexGrid* grid, int row, int column = 0)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

inline void doubleClickRow(FlexGrid* grid, int row, int column = 1)
{
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

// A click below the last row, where an empty grid shows only its background.
inline void clickEmptyArea(FlexGrid* grid)
{
    settle();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, grid->viewport()->height() - 5));
}

inline void doubleClickEmptyArea(FlexGrid* grid)
{
    settle();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, grid->viewport()->height() - 5));
}

// Opens the box's list and clicks the item.
inline bool chooseFromList(QComboBox* box, const QString& item)
{
    const int index = box->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    box->showPopup();
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    const QModelIndex entry = list->model()->index(index, box->modelColumn());
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    settle();
    return !list->isVisible();
}

// Types a text key by key; letters beyond ASCII (accents) arrive as the text of their key.
inline void type(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the typed text of a box, key by key.
inline void retype(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    type(box, text);
}

inline QStringList column(const FlexGrid* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->Rows(); ++row)
        texts << grid->TextMatrix(row, column);
    return texts;
}

inline QList<QStringList> rows(const FlexGrid* grid)
{
    QList<QStringList> all;
    for (int row = 0; row < grid->Rows(); ++row) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(row, c);
        all << cells;
    }
    return all;
}

// The controls the Tab key reaches, starting with the one that holds the focus.
inline QStringList tabOrder(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        // A combo box's text part has no name of its own.
        QWidget* control = focused;
        while (control->objectName().isEmpty() && control->parentWidget())
            control = control->parentWidget();
        names << control->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return names;
}

// Lists of texts written as plain literals (the build forbids their implicit conversion).
inline QStringList texts(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}

inline QList<QStringList> table(std::initializer_list<std::initializer_list<const char*>> lines)
{
    QList<QStringList> result;
    for (const auto& line : lines)
        result << texts(line);
    return result;
}

} // namespace ScreenDriver
