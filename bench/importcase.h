// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/caseresult.h"

struct CaseContext;

// A school's list of 2,000 people imported from a CSV file into the seeded 100,000 customers:
// read, columns mapped, checked against every customer present and written in one transaction,
// as `tarquel --importar-clientes FILE --si` does once its server is up. The people are taken
// out again after every run.
class ImportCase {
public:
    explicit ImportCase(const CaseContext& context) : context_(context) {}

    CaseResult customers();

    static constexpr int people = 2000;

private:
    void undo() const;

    const CaseContext& context_;
};
