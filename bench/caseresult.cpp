// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/caseresult.h"

// Without a target a case always passes. A ratio target fails when its floor was not measured (0).
// E.g. a limit of 2.0 over a 40 ms floor passes up to 80 ms. An absolute limit is strict.
bool CaseResult::met() const
{
    if (!target)
        return true;
    if (target->kind == Target::Kind::TimesFloor)
        return floorMs > 0 && programMs <= target->limit * floorMs;
    if (target->kind == Target::Kind::TimesCFloor)
        return cFloorMs > 0 && programMs <= target->limit * cFloorMs;
    return programMs < target->limit;
}

QString CaseResult::targetText() const
{
    if (!target)
        return QStringLiteral("—");
    if (target->kind == Target::Kind::TimesFloor)
        return QStringLiteral("≤ ") + QString::number(target->limit, 'f', 1) + QStringLiteral(" × Qt floor");
    if (target->kind == Target::Kind::TimesCFloor)
        return QStringLiteral("≤ ") + QString::number(target->limit, 'f', 1) + QStringLiteral(" × C floor");
    return QStringLiteral("< ") + QString::number(target->limit, 'f', 0) + QStringLiteral(" ms");
}
