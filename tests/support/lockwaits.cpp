// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/lockwaits.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>

namespace LockWaits {

bool someoneWaits(QSqlDatabase observer)
{
    QSqlQuery query(observer);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX t "
                                   "JOIN information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id "
                                   "WHERE t.trx_state = 'LOCK WAIT' AND p.DB = DATABASE() "
                                   "AND p.ID <> CONNECTION_ID()")))
        return false;
    return query.next() && query.value(0).toInt() > 0;
}

bool waitForWaiter(QSqlDatabase observer, const std::function<bool()>& giveUp)
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (someoneWaits(observer))
            return true;
        if (giveUp && giveUp())
            return false;
        // The server refreshes its list of transactions only when nobody read it for 0.1 s:
        // asked more often, it would go on showing the same old list. Tests that run side by
        // side ask too, so the pause varies: at a fixed pace two of them can fall into step and
        // keep the list from ever being refreshed. The order comes from the lock, not from
        // this pause.
        QThread::msleep(150 + QRandomGenerator::global()->bounded(250));
    }
    return false;
}

} // namespace LockWaits
