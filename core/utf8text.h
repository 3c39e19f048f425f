// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QChar>

// The server's UTF-8 text written as UTF-16 into room made for it: as many units as the text
// has bytes is always enough. Returns the end of what was written.
namespace Utf8Text {

QChar* decodeInto(QByteArrayView bytes, QChar* room);

} // namespace Utf8Text
