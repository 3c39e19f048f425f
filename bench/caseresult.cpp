#include "bench/caseresult.h"

bool CaseResult::met() const
{
    if (!target)
        return true;
    if (target->kind == Target::Kind::TimesFloor)
        return floorMs > 0 && programMs <= target->limit * floorMs;
    return programMs < target->limit;
}

QString CaseResult::targetText() const
{
    if (!target)
        return QStringLiteral("—");
    if (target->kind == Target::Kind::TimesFloor)
        return QStringLiteral("≤ ") + QString::number(target->limit, 'f', 1) + QStringLiteral(" × floor");
    return QStringLiteral("< ") + QString::number(target->limit, 'f', 0) + QStringLiteral(" ms");
}
