// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>

#include <functional>

// Orders two connections without timing: one holds a lock until the other is seen waiting
// for it.
namespace LockWaits {

// Whether a transaction of another connection on the same database as `observer` waits for a
// lock right now.
bool someoneWaits(QSqlDatabase observer);

// Waits until someoneWaits() holds, or `giveUp` says the waiter will never come, or 30 s have
// passed. Returns whether a waiter was seen.
bool waitForWaiter(QSqlDatabase observer, const std::function<bool()>& giveUp = {});

} // namespace LockWaits
