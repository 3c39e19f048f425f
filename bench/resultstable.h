// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/caseresult.h"
#include "bench/peakmemory.h"
#include "bench/tillscase.h"

#include <QList>
#include <QString>

#include <optional>

// The benchmark's answer: one line per case, the peak memory, and the machine it ran on.
class ResultsTable {
public:
    void add(const CaseResult& result) { results_.append(result); }
    void setPeakMemory(const PeakMemory::Reading& reading) { memory_ = reading; }
    void setServerVersion(const QString& version) { serverVersion_ = version; }
    void setTills(const QList<TillsCase::Run>& runs) { tills_ = runs; }
    void setFaults(const QList<TillsCase::FaultRun>& runs) { faults_ = runs; }

    // The table alone, as Markdown.
    QString table() const;
    // The whole results page: machine, date, method and table.
    QString page() const;

private:
    bool memoryMet() const;

    static constexpr double memoryLimitMb = 150;

    QList<CaseResult> results_;
    std::optional<PeakMemory::Reading> memory_;  // when the memory case ran
    QString serverVersion_;
    QList<TillsCase::Run> tills_;  // when the tills case ran

    QList<TillsCase::FaultRun> faults_;  // when the faults case ran

    QString tillsTable() const;
    QString faultsTable() const;
};
