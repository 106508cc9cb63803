#include "dashboard/DashboardText.h"

#include "util/NumberText.h"

namespace DashboardText {

QString count(qint64 value)
{
    return NumberText::money(double(value));
}

QString tonnes(double kg)
{
    return NumberText::money(kg / 1000) + QStringLiteral(" تن");
}

QString rials(double value)
{
    return NumberText::money(value) + QStringLiteral(" ریال");
}

QString day(const QString &dateText)
{
    return dateText.mid(5, 5);
}

QString month(const HijriMonths::Month &month)
{
    return month.name();
}

QString monthSpan(const HijriMonths::Month &first, const HijriMonths::Month &last)
{
    return first.key() + QStringLiteral(" تا ") + last.key();
}

QString rest()
{
    return QStringLiteral("سایر");
}

} // namespace DashboardText
