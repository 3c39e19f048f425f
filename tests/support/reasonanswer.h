// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/inputbox.h"

#include <QStringList>

#include <optional>

// Answers every question for a short text while it lives, with the same answer (none: the
// operator cancels), and remembers what each question said.
class ReasonAnswer {
public:
    explicit ReasonAnswer(std::optional<QString> answer) : answer_(std::move(answer))
    {
        InputBox::setAnswerer([this](const QString& prompt) {
            prompts_ << prompt;
            return answer_;
        });
    }
    ~ReasonAnswer() { InputBox::setAnswerer({}); }
    ReasonAnswer(const ReasonAnswer&) = delete;
    ReasonAnswer& operator=(const ReasonAnswer&) = delete;

    const QStringList& prompts() const { return prompts_; }

private:
    std::optional<QString> answer_;
    QStringList prompts_;
};
