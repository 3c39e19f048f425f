// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/sessionid.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The moment the server's run began moves by the second the statement straddles.
constexpr qint64 startSlackSeconds = 2;

} // namespace

SessionId SessionId::of(QSqlDatabase db)
{
    QSqlQuery query(db);
    SessionId session;
    if (!query.exec(QStringLiteral(
            "SELECT CONNECTION_ID(), CONCAT(@@hostname, ':', @@port), UNIX_TIMESTAMP() - VARIABLE_VALUE "
            "FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME='UPTIME'"))
        || !query.next())
        return session;
    session.id_ = query.value(0).toLongLong();
    session.server_ = query.value(1).toString();
    session.startedAt_ = query.value(2).toLongLong();
    return session;
}

bool SessionId::sameRun(const SessionId& other) const
{
    return server_ == other.server_ && qAbs(startedAt_ - other.startedAt_) <= startSlackSeconds;
}

bool SessionId::endFrom(QSqlDatabase db) const
{
    if (!isValid())
        return false;
    const SessionId now = of(db);
    if (!now.isValid() || now.id_ == id_ || !sameRun(now))
        return false;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST WHERE ID=?")))
        return false;
    query.addBindValue(id_);
    if (!query.exec() || !query.next())
        return false;
    // The number is the server's own, not typed by anyone.
    if (!query.exec(QStringLiteral("KILL CONNECTION %1").arg(id_))) {
        // Another user's session needs CONNECTION ADMIN; the server ends it by itself later.
        qWarning().noquote() << "No se pudo terminar la sesión anterior" << id_ << query.lastError().nativeErrorCode();
        return false;
    }
    return true;
}
