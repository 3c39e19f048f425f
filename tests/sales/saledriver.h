#pragma once

// Hands for driving the picker and the sale screen as the operator does.

#include "toolkit/flexgrid.h"
#include "toolkit/form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace SaleDriver {

// A control of a screen by its name; the test stops when it is missing.
template <typename Widget>
Widget* control(const QWidget* screen, const QString& name)
{
    auto* widget = screen->findChild<Widget*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// Shows the screen and makes it the active window, so that its shortcut keys work.
inline bool showActive(Form& screen)
{
    screen.show();
    screen.activateWindow();
    return QTest::qWaitForWindowExposed(&screen) && QTest::qWaitForWindowActive(&screen);
}

// Lets the grid's queued updates reach its view.
inline void settle()
{
    QApplication::processEvents();
}

inline void clickRow(FlexGrid* grid, int row)
{
    settle();
    const QModelIndex cell = grid->model()->index(row, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

inline QStringList columnTexts(const FlexGrid* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->Rows(); ++row)
        texts << grid->TextMatrix(row, column);
    return texts;
}

inline QStringList rowTexts(const FlexGrid* grid, int row)
{
    QStringList cells;
    for (int column = 0; column < grid->Cols(); ++column)
        cells << grid->TextMatrix(row, column);
    return cells;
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

// Replaces the text of a box key by key.
inline void retype(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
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

} // namespace SaleDriver
