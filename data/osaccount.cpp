#include "data/osaccount.h"

#include <pwd.h>
#include <unistd.h>

QString OsAccount::name()
{
    // The server looks the connecting process's uid up in the same account list.
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}
