// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datetext.h"

namespace DateText {

QString saleDate(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString paymentDate(const QDate& day)
{
    // Month and day carry no leading zero: 7 March 2005 gives 2005-3-7.
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

QString shortDate(const QVariant& day)
{
    const QDate date = day.toDate();
    // An invalid date returns the variant's own text, or an empty string when the variant is null.
    if (!date.isValid())
        return day.isNull() ? QString() : day.toString();
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    date.getDate(&year, &month, &dayOfMonth);
    // Years outside 1 to 9999 do not fit four digits, so QDate's own formatting writes them.
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    // Written digit by digit: an account of thousands of items shows as many dates.
    const auto digit = [](int value) { return QChar(u'0' + value); };
    // Each digit comes from integer division: 7 March 2005 gives 0,7,/,0,3,/,2,0,0,5, that is
    // 07/03/2005.
    const QChar text[] = {digit(dayOfMonth / 10), digit(dayOfMonth % 10), QLatin1Char('/'), digit(month / 10),
                          digit(month % 10),      QLatin1Char('/'),       digit(year / 1000), digit(year / 100 % 10),
                          digit(year / 10 % 10),  digit(year % 10)};
    return QString(text, 10);
}

} // namespace DateText
