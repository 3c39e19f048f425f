// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/editablecombo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFont>
#include <QLineEdit>

EditableCombo::EditableCombo(const QFont& font, const QStringList& items, const QString& text, QWidget* parent)
    : QComboBox(parent)
{
    setFont(font);
    making_ = false;
    auto* typed = new QLineEdit(this);
    typed->setPalette(palette());
    setLineEdit(typed);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    addItems(items);
    setEditText(text);
    // Leaving the box after typing an item's name would otherwise select that item and report
    // it as chosen; a typed text is only read by the next refresh.
    QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
}

void EditableCombo::showPopup()
{
    // An editable box's list scrolls with a bar when its items do not fit.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QComboBox::showPopup();
}

void EditableCombo::changeEvent(QEvent* event)
{
    // While the box is being made there is no list and no typed text yet to hand the font to.
    if (making_ && event->type() == QEvent::FontChange) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}
