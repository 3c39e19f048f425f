#pragma once

#include <QStringList>

class QComboBox;

// A drop-down box whose text can also be typed, as the list screens use them: the list offers
// its items, a typed text stays as typed (it is neither completed nor added to the list), and
// only choosing an item from the list counts as a choice.
namespace EditableCombo {

void prepare(QComboBox* box, const QStringList& items, const QString& text);

} // namespace EditableCombo
