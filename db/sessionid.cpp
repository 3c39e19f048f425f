// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/sessionid.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

SessionId SessionId::mark(QSqlDatabase db)
{
    // At most 64 characters: 15 and 32 hexadecimal digits.
    const QString lockName = QStringLiteral("tarquel/sesion/") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT CONNECTION_ID(), GET_LOCK(?, 0)")))
        return {};
    query.addBindValue(lockName);
    if (!query.exec() || !query.next() || query.value(1).toInt() != 1)
        return {};
    return {query.value(0).toLongLong(), lockName};
}

bool SessionId::endFrom(QSqlDatabase db) const
{
    if (!isValid())
        return false;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT IS_USED_LOCK(?) = ?, CONNECTION_ID() = ?")))
        return false;
    query.addBindValue(lockName_);
    query.addBindValue(id_);
    query.addBindValue(id_);
    if (!query.exec() || !query.next() || query.value(0).toInt() != 1 || query.value(1).toInt() == 1)
        return false;
    // The number is the server's own, not typed by anyone.
    if (!query.exec(QStringLiteral("KILL CONNECTION %1").arg(id_))) {
        // Another user's session needs CONNECTION ADMIN; the server ends it by itself later.
        qWarning().noquote() << "No se pudo terminar la sesión anterior" << id_ << query.lastError().nativeErrorCode();
        return false;
    }
    return true;
}
