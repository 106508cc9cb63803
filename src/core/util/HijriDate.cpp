#include "util/HijriDate.h"

#include "util/Clock.h"

#include <QCalendar>

namespace {

// Stored with the Arabic yeh (U+064A) exactly as the program has always written them.
const char16_t *const MonthNames[12] = {u"فروردين", u"ارديبهشت", u"خرداد", u"تير",  u"مرداد", u"شهريور",
                                        u"مهر",     u"آبان",     u"آذر",   u"دي",   u"بهمن",  u"اسفند"};

// Indexed by QDate::dayOfWeek(): 1 Monday .. 7 Sunday.
const char16_t *const DayNames[8] = {u"",     u"دوشنبه", u"سه شنبه", u"چهارشنبه",
                                     u"پنج شنبه", u"جمعه",   u"شنبه",    u"يکشنبه"};

} // namespace

THijriDate::THijriDate()
{
    CalcHijriDate();
}

void THijriDate::CalcHijriDate()
{
    CalcHijriDate(Clock::today());
}

void THijriDate::CalcHijriDate(const QDate &gregorian)
{
    // The same calendar as the date boxes, so "today" and a picked date always agree.
    const QCalendar::YearMonthDay parts = QCalendar(QCalendar::System::Jalali).partsFromDate(gregorian);
    const int year = parts.year;
    const int month = parts.month;
    const int day = parts.day;
    HYear = year;
    HMonth = month;
    HDay = day;
    HMonthName = MonthName(month);
    HDayName = QString::fromUtf16(DayNames[gregorian.isValid() ? gregorian.dayOfWeek() : 0]);
    HDate = QStringLiteral("%1/%2/%3")
                .arg(year, 4, 10, QLatin1Char('0'))
                .arg(month, 2, 10, QLatin1Char('0'))
                .arg(day, 2, 10, QLatin1Char('0'));
}

QString THijriDate::DateText(const QDate &gregorian)
{
    THijriDate date;
    date.CalcHijriDate(gregorian);
    return date.HijriDate();
}

QString THijriDate::MonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf16(MonthNames[month - 1]) : QString();
}
