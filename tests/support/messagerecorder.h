// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/msgbox.h"

#include <QList>

// Answers every message box while it lives and remembers what each one showed.
// Boxes are answered from the queue of answers; when it is empty, Yes/No boxes get Yes and
// the others OK.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void answerNext(int answer) { answers_.append(answer); }
    const QList<MsgBoxCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    QList<MsgBoxCall> calls_;
    QList<int> answers_;
};
