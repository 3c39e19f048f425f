#pragma once

#include "bench/caseresult.h"

struct CaseContext;

// The main menu ready after the key press on the splash, with the private server already
// running: the wait the operator has at every start of the day.
class StartCase {
public:
    explicit StartCase(const CaseContext& context) : context_(context) {}

    CaseResult menuAfterSplash();

private:
    const CaseContext& context_;
};
