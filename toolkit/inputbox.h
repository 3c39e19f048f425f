// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A modal question that takes a short text, such as the reason for a correction. Nothing when
// the operator cancels. Tests answer it without a person.
class InputBox {
public:
    static std::optional<QString> ask(const QString& prompt, int maxLength, QWidget* parent = nullptr);

    using Answerer = std::function<std::optional<QString>(const QString& prompt)>;
    static void setAnswerer(Answerer answerer);
};
