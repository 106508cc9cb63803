#pragma once

#include <QString>
#include <QVariantList>

// The period keywords of the order and invoice lists turned into one SQL condition with bound values.
namespace PeriodFilter {

inline const QString All = QStringLiteral("All");
inline const QString Today = QStringLiteral("Today");
inline const QString ThisYear = QStringLiteral("ThisYear");
inline const QString FirstSeason = QStringLiteral("FirstSeason");
inline const QString SecondSeason = QStringLiteral("SecondSeason");
inline const QString ThirdSeason = QStringLiteral("ThirdSeason");
inline const QString ForthSeason = QStringLiteral("ForthSeason");
inline const QString SelectedDate = QStringLiteral("SelectedDate");
inline const QString CustomerSelected = QStringLiteral("CustomerSelected");

struct Condition
{
    QString where;       // "" or " WHERE ..." with "?" placeholders
    QVariantList values; // bound in order
};

struct TodayValues
{
    int year;         // current Solar Hijri year
    QString dateText; // today's date text "YYYY/MM/DD"
};

// keyword: one of the texts above, compared exactly. For SelectedDate, first/second are the from
// and to date texts; for CustomerSelected, first is the customer code. Unknown keywords, like All,
// give no condition.
Condition condition(const QString &keyword, const TodayValues &today, const QString &first, const QString &second,
                    const QString &dateColumn, const QString &customerColumn);

// The inclusive date bounds of ThisYear and the four seasons for a year; false for other keywords.
bool seasonBounds(const QString &keyword, int year, QString *from, QString *to);

} // namespace PeriodFilter
