#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Solar Hijri days and months for figures over time. Dates are the stored "YYYY/MM/DD" texts, so a
// month's rows are a range of text: from its first day to "YYYY/MM/31", which every day of the month
// sorts at or before, whatever its length (Esfand has 29 days or, in a leap year, 30).
namespace HijriMonths {

struct Month
{
    int year = 0;
    int month = 0; // 1..12

    QString key() const;      // "YYYY/MM"
    QString firstDay() const; // "YYYY/MM/01"
    QString lastDay() const;  // "YYYY/MM/31"
    QString name() const;     // the month's name
    bool operator==(const Month &other) const { return year == other.year && month == other.month; }
};

// The month of a date text; {0, 0} for a text that is no date.
Month of(const QString &dateText);
// Months later (or, negative, earlier), across the years' ends.
Month add(const Month &month, int months);
// `count` months ending with `last`, oldest first.
QList<Month> endingWith(const Month &last, int count);

// The date texts of `count` days ending with `last` (a Gregorian day, as the clock gives it), oldest
// first, by the program's calendar.
QStringList daysEndingWith(const QDate &last, int count);

} // namespace HijriMonths
