// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/osaccount.h"

#include <QByteArray>

#include <pwd.h>
#include <unistd.h>

QString OsAccount::name()
{
    // The server looks the connecting process's uid up in the same account list. Asked from
    // more than one thread: the reentrant form.
    passwd entry {};
    passwd* found = nullptr;
    QByteArray buffer(16384, '\0');
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), size_t(buffer.size()), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}
