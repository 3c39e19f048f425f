// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/sql.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class ClientQuery;

// A list's statement sent ahead of reading it: the server works out and sends its rows while
// the program builds the screen that shows them, and they are read afterwards. Until they are
// read or dropped it holds the connection (Sql::Ocupada): any other statement meanwhile is
// refused with std::logic_error, so it suits only a stretch of work that touches no data.
// It never reports a failure: sending or reading, it then simply has no rows, and the caller
// reads the usual way, which opens the connection again and reports. Refused inside a
// transaction, as every list read is.
class EarlyRead {
public:
    EarlyRead(const QString& statement, const QVariantList& values);
    ~EarlyRead();
    EarlyRead(const EarlyRead&) = delete;
    EarlyRead& operator=(const EarlyRead&) = delete;

    // Reads the rows with `read`, once. False when the statement could not be sent or its rows
    // not read (what `read` made of them is then to be dropped).
    bool take(const std::function<void(ClientQuery& query)>& read);

private:
    void letGo();

    std::optional<Sql::Ocupada> held_;
    std::unique_ptr<ClientQuery> query_;
};
