// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/utf8text.h"

#include <QStringDecoder>

QChar* Utf8Text::decodeInto(QByteArrayView bytes, QChar* room)
{
    // Most values of a list are plain ASCII (numbers, dates, codes): widened byte by byte; the
    // decoder takes over from the first byte beyond.
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    char16_t* to = reinterpret_cast<char16_t*>(room);
    const qsizetype length = bytes.size();
    qsizetype ascii = 0;
    for (; ascii < length && from[ascii] < 0x80; ++ascii)
        to[ascii] = from[ascii];
    if (ascii == length)
        return room + ascii;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    return utf8.appendToBuffer(room + ascii, bytes.sliced(ascii));
}
