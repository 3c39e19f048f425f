// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The operating-system account this program runs under. The private server lets in this
// account alone, by the server's own check of who is on the other end of its socket.
class OsAccount {
public:
    static QString name();
};
