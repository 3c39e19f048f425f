#pragma once

#include "data/queryrows.h"
#include "data/tabrows.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class ClientQuery;

// A list's statement sent ahead of reading it: the server works out and sends its rows while
// the program builds the screen that shows them, and they are read afterwards. Until then
// nothing else may use the connection, so it suits only a stretch of work that touches no data.
// It never reports a failure: sending or reading, it then simply has no rows, and the caller
// reads the usual way (QueryRows::read), which opens the connection again and reports.
class EarlyRead {
public:
    EarlyRead(const QString& statement, const QVariantList& values, const QList<QueryRows::Column>& columns);
    ~EarlyRead();
    EarlyRead(const EarlyRead&) = delete;
    EarlyRead& operator=(const EarlyRead&) = delete;

    // The rows, once; none if the statement could not be sent or read.
    std::optional<TabRows> take();

private:
    std::unique_ptr<ClientQuery> query_;
    QList<QueryRows::Column> columns_;
};
