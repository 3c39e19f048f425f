// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands for driving the screens the way an operator does: mouse on grids, combo lists and
// buttons, keys into boxes, and the texts a grid shows.

#include "toolkit/flexgrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <initializer_list>

namespace ScreenDriver {

// A control of a screen by its name; the test stops when it is missing.
template <typename Widget>
Widget* control(const QWidget* screen, const QString& name)
{
    auto* widget = screen->findChild<Widget*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

template <typename Widget>
Widget* control(const QWidget* screen, const char* name)
{
    return control<Widget>(screen, QString::fromUtf8(name));
}

// Shows the screen and makes it the active window, so that its shortcut keys work.
inline bool showActive(QWidget& screen)
{
    screen.show();
    screen.activateWindow();
    return QTest::qWaitForWindowExposed(&screen) && QTest::qWaitForWindowActive(&screen);
}

// Lets queued grid updates reach the view before it is read or clicked.
inline void settle()
{
    QApplication::processEvents();
}

inline void press(const QWidget* screen, const QString& button)
{
    QTest::mouseClick(control<QPushButton>(screen, button), Qt::LeftButton);
}

inline void press(const QWidget* screen, const char* button)
{
    press(screen, QString::fromUtf8(button));
}

// The first column the operator can see; a grid may hide its key column.
inline int firstShownColumn(const FlexGrid* grid)
{
    for (int column = 0; column < grid->Cols(); ++column) {
        if (!grid->isColumnHidden(column))
            return column;
    }
    return 0;
}

inline QPoint cellCentre(FlexGrid* grid, int row, int column)
{
    settle();
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// Clicks a cell of the row; without a column, the first shown one.
inline void clickRow(FlexGrid* grid, int row, int column = -1)
{
    if (column < 0)
        column = firstShownColumn(grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

inline void doubleClickRow(FlexGrid* grid, int row, int column = -1)
{
    if (column < 0)
        column = firstShownColumn(grid);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

// A click below the last row, where an empty grid shows only its background.
inline QPoint emptyArea(FlexGrid* grid)
{
    settle();
    return QPoint(10, grid->viewport()->height() - 5);
}

inline void clickEmptyArea(FlexGrid* grid)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, emptyArea(grid));
}

inline void doubleClickEmptyArea(FlexGrid* grid)
{
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, emptyArea(grid));
}

// Opens the combo box's list and clicks the entry, as the mouse does.
inline bool chooseFromList(QComboBox* box, const QString& entry)
{
    const int index = box->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    box->showPopup();
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    const QModelIndex item = list->model()->index(index, box->modelColumn());
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    settle();
    return !list->isVisible() && box->currentText() == entry;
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

// A code typed into the sale box and closed with Enter, as the bar-code reader sends it.
inline void scan(QWidget* box, const QString& code)
{
    type(box, code);
    QTest::keyClick(box, Qt::Key_Return);
}

// A quantity for the next article: typed into the sale box and closed with Space.
inline void giveQuantity(QWidget* box, const QString& quantity)
{
    type(box, quantity);
    QTest::keyClick(box, Qt::Key_Space);
}

// Queues the keys of a text the way a scanner sends them: all at once, before the screen has
// handled any of them. "\r" stands for Enter.
inline void queueKeys(QWidget* target, const QString& keys)
{
    for (const QChar c : keys) {
        const int key = c == QLatin1Char('\r') ? int(Qt::Key_Return)
                       : c == QLatin1Char(' ') ? int(Qt::Key_Space)
                       : c.isDigit()           ? int(Qt::Key_0) + c.digitValue()
                                               : int(c.toUpper().unicode());
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
}

// The names of the controls the Tab key reaches, starting with the focused one.
inline QStringList tabOrder(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        QWidget* named = focused;
        // The text part of a combo box has no name of its own.
        while (named->objectName().isEmpty() && named->parentWidget())
            named = named->parentWidget();
        names << named->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return names;
}

inline QStringList columnTexts(const FlexGrid* grid, int column)
{
    QStringList cells;
    for (int row = 0; row < grid->Rows(); ++row)
        cells << grid->TextMatrix(row, column);
    return cells;
}

inline QStringList rowTexts(const FlexGrid* grid, int row)
{
    QStringList cells;
    for (int column = 0; column < grid->Cols(); ++column)
        cells << grid->TextMatrix(row, column);
    return cells;
}

inline QList<QStringList> gridTexts(const FlexGrid* grid)
{
    QList<QStringList> rows;
    for (int row = 0; row < grid->Rows(); ++row)
        rows << rowTexts(grid, row);
    return rows;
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
