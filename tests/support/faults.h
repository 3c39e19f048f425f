// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/dberror.h"
#include "db/operacion.h"
#include "db/sql.h"
#include "tests/support/testdatabase.h"

#include <memory>

// A fault point set for the life of the object.
class ScopedFault {
public:
    explicit ScopedFault(Sql::FaultPoint::Hook hook) { Sql::FaultPoint::set(std::move(hook)); }
    ~ScopedFault() { Sql::FaultPoint::set({}); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;
};

namespace Faults {

// Once: the server commits, then drops the connection before its answer arrives; the driver
// reports the lost connection.
inline Sql::FaultPoint::Hook loseCommitAnswer(TestDatabase& db)
{
    auto done = std::make_shared<bool>(false);
    return [&db, done](Sql::FaultPoint::Stage stage, const QString&) {
        if (stage != Sql::FaultPoint::Stage::AfterCommit || *done)
            return;
        *done = true;
        db.dropProgramConnection();
        throw DbError(2013, QStringLiteral("Lost connection to server during query"));
    };
}

// Once: as loseCommitAnswer, and the lookup that follows cannot reach the server either, so
// the till cannot tell whether the operation was stored.
inline Sql::FaultPoint::Hook loseCommitAnswerAndLookup(TestDatabase& db)
{
    auto committed = std::make_shared<bool>(false);
    auto done = std::make_shared<bool>(false);
    return [&db, committed, done](Sql::FaultPoint::Stage stage, const QString& statement) {
        if (*done)
            return;
        if (stage == Sql::FaultPoint::Stage::AfterCommit) {
            *committed = true;
            db.dropProgramConnection();
            throw DbError(2013, QStringLiteral("Lost connection to server during query"));
        }
        if (*committed && stage == Sql::FaultPoint::Stage::AfterStatement && statement == Operacion::lookupStatement()) {
            *done = true;
            db.dropProgramConnection();
            throw DbError(2013, QStringLiteral("Lost connection to server during query"));
        }
    };
}

// Once: the server drops the connection just before COMMIT is sent, so the transaction is
// rolled back and COMMIT fails in the driver itself.
inline Sql::FaultPoint::Hook dropBeforeCommit(TestDatabase& db)
{
    auto done = std::make_shared<bool>(false);
    return [&db, done](Sql::FaultPoint::Stage stage, const QString&) {
        if (stage != Sql::FaultPoint::Stage::BeforeCommit || *done)
            return;
        *done = true;
        db.dropProgramConnection();
    };
}

} // namespace Faults
