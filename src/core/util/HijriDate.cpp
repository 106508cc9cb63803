#include "util/HijriDate.h"

#include "util/Clock.h"

namespace {

bool isGregorianLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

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
    int monthLength[13] = {0, 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};
    int yearLength = 365;
    const int g = gregorian.year();
    const int n = gregorian.dayOfYear();
    if (isGregorianLeap(g - 1)) {
        yearLength = 366;
        monthLength[12] = 30;
    }
    int year;
    int day;
    if (n > 79) {
        year = g - 621;
        day = n - 79;
    } else {
        year = g - 622;
        day = yearLength - 79 + n;
    }
    int month = 1;
    while (month < 12 && monthLength[month] < day) {
        day -= monthLength[month];
        ++month;
    }
    HYear = year;
    HMonth = month;
    HDay = day;
    HMonthName = QString::fromUtf16(MonthNames[month - 1]);
    HDayName = QString::fromUtf16(DayNames[gregorian.dayOfWeek()]);
    HDate = QStringLiteral("%1/%2/%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

QString THijriDate::DateText(const QDate &gregorian)
{
    THijriDate date;
    date.CalcHijriDate(gregorian);
    return date.HijriDate();
}
