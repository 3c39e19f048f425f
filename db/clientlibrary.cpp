// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/clientlibrary.h"

#include <mysql.h>

#include <QDebug>
#include <QSqlDriver>

#include <dlfcn.h>

namespace {

bool decided = false;
bool sharedLibrary = false;

using ClientInfo = const char* (*)();

// The client library a text of its own lies in, as a file.
QString fileHolding(const void* address)
{
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

} // namespace

bool ClientLibrary::shared()
{
    return sharedLibrary;
}

void ClientLibrary::check(const QSqlDriver* driver)
{
    if (decided)
        return;
    decide(fileOf(driver));
}

QString ClientLibrary::fileOf(const QSqlDriver* driver)
{
    if (!driver)
        return {};
    // An object with virtual functions starts with its table of them, which lies in the
    // library that holds the object's class.
    const void* table = *reinterpret_cast<const void* const*>(driver);
    return fileHolding(table);
}

bool ClientLibrary::decide(const QString& driverFile)
{
    decided = true;
    sharedLibrary = false;
    // The library's version text lies in the library itself: two calls that hand back the very
    // same text ran the very same library.
    const char* own = mysql_get_client_info();
    QString driverClient = QStringLiteral("ninguna que se encuentre");
    if (void* library = driverFile.isEmpty() ? nullptr : dlopen(driverFile.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL)) {
        // Looked up from the driver's library: its own client calls go where this one goes.
        if (auto info = reinterpret_cast<ClientInfo>(dlsym(library, "mysql_get_client_info"))) {
            const char* theirs = info();
            sharedLibrary = theirs == own;
            // Told before the library may be unloaded with its text.
            driverClient = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(theirs), fileHolding(theirs));
        }
        dlclose(library);
    }
    if (!sharedLibrary) {
        qWarning().noquote() << QStringLiteral(
                                    "El controlador QMYSQL de %1 usa otra biblioteca cliente de MariaDB: %2; el programa "
                                    "usa %3 (%4). Las listas se leen por el controlador de Qt.")
                                    .arg(driverFile.isEmpty() ? QStringLiteral("Qt") : driverFile, driverClient,
                                         QString::fromUtf8(own), fileHolding(own));
    }
    return sharedLibrary;
}
