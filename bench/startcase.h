// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/caseresult.h"

#include <QList>
#include <QString>

struct CaseContext;

// The main menu ready after the key press on the splash, with the private server already
// running: the wait the operator has at every start of the day.
class StartCase {
public:
    explicit StartCase(const CaseContext& context) : context_(context) {}

    CaseResult menuAfterSplash();

    // The program started as a process of its own on a small data folder of its own: the
    // splash painted, and the menu after the key pressed at once and 2 s after the splash, on
    // a first start (new data folder) and on later ones. `folder` is where the data folder goes.
    QList<CaseResult> startTimes(const QString& folder) const;

    // The started program (the child process): `keyAfterMs` after the splash is painted, a
    // key; prints when the splash was painted, the key pressed and the menu ready.
    static int runChild(int keyAfterMs);
    static QString childOption() { return QStringLiteral("start-child"); }

private:
    const CaseContext& context_;
};
