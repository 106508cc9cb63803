#pragma once

#include <QDate>
#include <QString>

// Today's Solar Hijri date, by the same Jalali calendar the date boxes use, so that the period
// filters' "today" and a date the user picks never disagree.
class THijriDate
{
public:
    THijriDate(); // calculates today

    void Execute() { CalcHijriDate(); } // today again, at the moment of the call
    void CalcHijriDate();
    void CalcHijriDate(const QDate &gregorian);

    int HijriYear() const { return HYear; }
    int HijriMonth() const { return HMonth; }
    int HijriDay() const { return HDay; }
    QString HijriMonthName() const { return HMonthName; }
    QString HijriDayName() const { return HDayName; }
    QString HijriDate() const { return HDate; } // "YYYY/MM/DD"

    // The date text of the rule for any Gregorian day.
    static QString DateText(const QDate &gregorian);
    // The name of a month 1..12 (empty for any other number).
    static QString MonthName(int month);

private:
    int HYear = 0;
    int HMonth = 0;
    int HDay = 0;
    QString HMonthName;
    QString HDayName;
    QString HDate;
};
