#include "toolkit/editablecombo.h"

#include <QComboBox>
#include <QLineEdit>

namespace EditableCombo {

void prepare(QComboBox* box, const QStringList& items, const QString& text)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->addItems(items);
    box->setEditText(text);
    // Leaving the box after typing an item's name would otherwise select that item and report
    // it as chosen; a typed text is only read by the next refresh.
    QObject::disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
}

} // namespace EditableCombo
