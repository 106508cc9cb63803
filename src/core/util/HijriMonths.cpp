#include "util/HijriMonths.h"

#include "util/HijriDate.h"

namespace HijriMonths {

QString Month::key() const
{
    return QStringLiteral("%1/%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString Month::firstDay() const
{
    return key() + QStringLiteral("/01");
}

QString Month::lastDay() const
{
    return key() + QStringLiteral("/31");
}

QString Month::name() const
{
    return THijriDate::MonthName(month);
}

Month of(const QString &dateText)
{
    bool yearOk = false;
    bool monthOk = false;
    const int year = dateText.left(4).toInt(&yearOk);
    const int month = dateText.mid(5, 2).toInt(&monthOk);
    if (!yearOk || !monthOk || month < 1 || month > 12 || dateText.mid(4, 1) != QLatin1String("/"))
        return {};
    return {year, month};
}

Month add(const Month &month, int months)
{
    const int index = month.year * 12 + (month.month - 1) + months;
    // Whole years below the index's own, so that negative steps wrap as positive ones do.
    const int year = index >= 0 ? index / 12 : (index - 11) / 12;
    return {year, index - year * 12 + 1};
}

QList<Month> endingWith(const Month &last, int count)
{
    QList<Month> months;
    for (int i = count - 1; i >= 0; --i)
        months << add(last, -i);
    return months;
}

QStringList daysEndingWith(const QDate &last, int count)
{
    QStringList days;
    for (int i = count - 1; i >= 0; --i)
        days << THijriDate::DateText(last.addDays(-i));
    return days;
}

} // namespace HijriMonths
