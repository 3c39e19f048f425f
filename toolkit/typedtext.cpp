// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/typedtext.h"

#include "core/fieldrules.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

TypedText::TypedText(QObject* parent)
    : QValidator(parent)
{
}

void TypedText::guard(QLineEdit* box, int maxLength)
{
    // The validator is made a child of its box, which is where show() finds it again.
    box->setValidator(new TypedText(box));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
}

void TypedText::guard(QComboBox* box, int maxLength)
{
    guard(box->lineEdit(), maxLength);
}

void TypedText::show(QLineEdit* box, const QString& text)
{
    // Only a direct child counts: the one guard() made.
    auto* guarding = box->findChild<TypedText*>(QString(), Qt::FindDirectChildrenOnly);
    // The box checks every new text with its validator, this one included.
    if (guarding)
        guarding->keeping_ = true;
    box->setText(text);
    if (guarding)
        guarding->keeping_ = false;
}

void TypedText::show(QComboBox* box, const QString& text)
{
    show(box->lineEdit(), text);
}

// The test is FieldRules', so the characters the boxes blank are the ones it calls control
// characters.
bool TypedText::isControl(QChar c)
{
    return FieldRules::isControl(c);
}

QString TypedText::blanked(QString text)
{
    // The text comes in by value, and its copy is edited in place.
    for (QChar& c : text) {
        if (isControl(c))
            c = QLatin1Char(' ');
    }
    return text;
}

// Nothing typed is ever refused, only rewritten: pasting "a", a tab and "b" leaves "a b". While
// show() has set keeping_, the text passes unchanged.
QValidator::State TypedText::validate(QString& input, int&) const
{
    // One character for one: the cursor stays where it is.
    if (!keeping_ && std::any_of(input.cbegin(), input.cend(), isControl))
        input = blanked(input);
    return Acceptable;
}
