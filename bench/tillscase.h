// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/benchdata.h"

#include <QList>
#include <QString>
#include <QStringList>

// Several tills against one server: each a process of its own on its own connection, doing a
// fixed number of sales of 5 lines and payments through the program's own code, to a customer
// of its own and to customers every till shares. Afterwards the database is checked against
// what the tills believe they did, and the rows of the run are taken away again.
class LocalServer;

class TillsCase {
public:
    struct Run {
        int tills = 0;
        int operations = 0;      // done, as the tills saw them
        int failed = 0;          // reported as failed by a till
        double perSecond = 0;
        double saleP99Ms = 0;
        double paymentP99Ms = 0;
        int mismatches = 0;      // lost, doubled, or stored though reported failed
        QString detail;          // what the mismatches were
        bool met() const { return operations > 0 && mismatches == 0 && saleP99Ms < 50 && paymentP99Ms < 50; }
    };

    // Runs 1, 2, 4 and 8 tills, `operationsPerTill` each. Throws DbError or std::runtime_error.
    static QList<Run> measure(const QString& folder, int operationsPerTill);

    // The customers the tills sell to and take payments from: one of each till's own, then the
    // two every till shares. None of them has anything unpaid in the seeded data.
    static QList<int> customers(int tills);
    // A sale scans articles whose ids run from 1 to this.
    static constexpr int articles = BenchData::articles;
    // How many tills run under faults.
    static constexpr int faultTills = 8;

    // `faultTills` tills under faults: one run with the server killed (SIGKILL) and started again five
    // times at random moments, one with the answers to one till's COMMITs lost (every fifth
    // operation). A till that cannot tell how an operation ended presses again, as the
    // operator would, with the same operation key.
    struct FaultRun {
        QString fault;
        int faults = 0;         // server kills, or answers lost
        int pressedAgain = 0;   // operations a till had to try again
        Run run;
    };
    // `folder` is the tills' --dir and `server` the one they reach through it; the program's
    // connection (Module1) must be on that server too.
    static QList<FaultRun> measureFaults(const QString& folder, LocalServer& server, int operationsPerTill);

    // The till process: its index, how many tills run, how many operations, on which day.
    static int runChild(const QStringList& arguments);
    static QString childOption() { return QStringLiteral("till"); }
};
