// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a message box was asked to show.
struct MsgBoxCall {
    QString text;
    int style = 0;
    QString title;
};

// Modal message boxes. Style 0: OK only; 4: Yes and No (Yes the default, or No with 256);
// 16: error icon; 32: question icon; styles add up. A box without a title shows "Tarquel".
class MsgBox {
public:
    enum Style { OkOnly = 0, YesNo = 4, Critical = 16, Question = 32, DefaultNo = 256 };
    enum Answer { Ok = 1, Yes = 6, No = 7 };

    static int show(const QString& text, int style = OkOnly, const QString& title = {},
                    QWidget* parent = nullptr);

    // Replaces the box by a function that answers it, so that tests run without a person.
    using Answerer = std::function<int(const MsgBoxCall&)>;
    static void setAnswerer(Answerer answerer);
};
