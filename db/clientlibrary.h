// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QSqlDriver;

// Whether the program may drive the MariaDB C client on the handle that Qt's driver holds. It
// may only when both reach one and the same client library: a handle made by another client
// library (a driver built against another one) has another layout. Decided once, at the first
// connection; until then, and when the two differ, the lists are read through Qt's driver, and
// the log says why.
class ClientLibrary {
public:
    // True when the lists may be read through the C client on the driver's handle.
    static bool shared();

    // Decides from the library file the driver's code lives in, the first time it is called.
    static void check(const QSqlDriver* driver);

    // Decides from a driver living in the given library file: shared when that file's calls
    // of the C client reach the program's own client library. Logs a line when they do not.
    // Returns the decision.
    static bool decide(const QString& driverFile);

    // The library file that holds the code of an object with virtual functions, such as a
    // driver; empty when it cannot be told.
    static QString fileOf(const QSqlDriver* driver);
};
