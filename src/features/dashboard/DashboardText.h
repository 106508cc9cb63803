#pragma once

#include "util/HijriMonths.h"

#include <QString>

// How the dashboard writes its figures: numbers as everywhere in the program (NumberText), loads in
// tonnes, amounts in rials, days and months of the Solar Hijri calendar.
namespace DashboardText {

QString count(qint64 value);
QString tonnes(double kg);   // "1,234 تن"
QString rials(double value); // "1,234,500 ریال"
QString day(const QString &dateText);         // "12/05": month and day
QString month(const HijriMonths::Month &month); // the month's name
QString monthSpan(const HijriMonths::Month &first, const HijriMonths::Month &last); // "1403/02 تا 1404/01"
QString rest(); // the series that sums all but the largest

} // namespace DashboardText
