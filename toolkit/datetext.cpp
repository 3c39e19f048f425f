/*
 * Turns dates into text: zero-padded yyyy-MM-dd for sales, unpadded year-month-day numbers for
 * payments, and dd/MM/yyyy for display.
 */
#include "toolkit/datetext.h"

namespace DateText {

QString saleDate(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString paymentDate(const QDate& day)
{
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

QString shortDate(const QVariant& day)
{
    const QDate date = day.toDate();
    if (!date.isValid())
        return day.isNull() ? QString() : day.toString();
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace DateText
