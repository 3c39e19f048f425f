// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/messagerecorder.h"

MessageRecorder::MessageRecorder()
{
    MsgBox::setAnswerer([this](const MsgBoxCall& call) {
        calls_.append(call);
        if (!answers_.isEmpty())
            return answers_.takeFirst();
        // Only the style's low three bits are compared with YesNo.
        return (call.style & 0x7) == MsgBox::YesNo ? int(MsgBox::Yes) : int(MsgBox::Ok);
    });
}

MessageRecorder::~MessageRecorder()
{
    // The lambda holds this, so it is removed before the recorder goes.
    MsgBox::setAnswerer({});
}
