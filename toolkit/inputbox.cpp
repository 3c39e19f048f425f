// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/inputbox.h"

#include "toolkit/typedtext.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace {

// Held for the life of the process and empty until setAnswerer hands in a function.
InputBox::Answerer& answerer()
{
    static InputBox::Answerer instance;
    return instance;
}

} // namespace

std::optional<QString> InputBox::ask(const QString& prompt, int maxLength, QWidget* parent)
{
    // With an answerer no dialog opens. Its answer is cut to maxLength, and nothing passes through
    // as a cancel.
    if (answerer()) {
        std::optional<QString> answer = answerer()(prompt);
        if (answer)
            answer = answer->left(maxLength);
        return answer;
    }
    QInputDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Tarquel"));
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The dialog's text field gets the same length limit that an answerer's answer is cut to.
    if (auto* box = dialog.findChild<QLineEdit*>()) {
        TypedText::guard(box, maxLength);
    }
    // Cancel or closing gives nothing; OK gives the text, which may be empty.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void InputBox::setAnswerer(Answerer newAnswerer)
{
    answerer() = std::move(newAnswerer);
}
