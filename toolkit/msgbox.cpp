// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/msgbox.h"

#include "toolkit/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Held for the life of the process and empty until setAnswerer, which replaces any earlier
// answerer.
MsgBox::Answerer& answerer()
{
    static MsgBox::Answerer instance;
    return instance;
}

QMessageBox::Icon iconOf(int style)
{
    // Bits 16 to 64 pick the icon: 16 error, 32 question, 48 warning, 64 information. Style 292 (4
    // + 32 + 256) masks to 32, a question.
    switch (style & 0x70) {
    case MsgBox::Critical:
        return QMessageBox::Critical;
    case MsgBox::Question:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MsgBox::show(const QString& text, int style, const QString& title, QWidget* parent)
{
    // The answerer sees the title already filled in.
    const MsgBoxCall call{text, style, title.isEmpty() ? QStringLiteral("Tarquel") : title};
    if (answerer())
        return answerer()(call);

    MessageBox box(iconOf(style), call.title, call.text, parent ? parent : QApplication::activeWindow());
    // Only the low three bits choose the buttons; any value there other than 4 gives an OK box.
    if ((style & 0x7) == YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        // Enter answers the default: No where saying Yes by mistake would lose data.
        box.setDefaultButton((style & DefaultNo) ? no : yes);
        box.setEscapeButton(no);
        box.exec();
        // Escape, closing the box and No all answer No.
        return box.clickedButton() == yes ? Yes : No;
    }
    QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    // An OK box answers Ok however it was closed.
    return Ok;
}

void MsgBox::setAnswerer(Answerer newAnswerer)
{
    answerer() = std::move(newAnswerer);
}
