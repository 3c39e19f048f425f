// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// Another till on the test database: a process of tarquel_testtill storing one sale or payment
// through the program's own code (see testtill_main.cpp for its arguments).
namespace OtherTill {

// Starts it; with --hold among the arguments, returns once it holds its locks.
std::unique_ptr<QProcess> start(const QStringList& arguments);

// Waits for it to end: the last line it printed, or what it said on its error output.
QString finish(QProcess& till);

} // namespace OtherTill
