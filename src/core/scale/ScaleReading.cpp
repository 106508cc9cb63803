#include "scale/ScaleReading.h"

#include <QLocale>
#include <cmath>

double ScaleReading::kilograms() const
{
    double factor = 1;
    if (unit.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0)
        factor = 1000;
    else if (unit.compare(QLatin1String("g"), Qt::CaseInsensitive) == 0)
        factor = 0.001;
    else if (unit.compare(QLatin1String("lb"), Qt::CaseInsensitive) == 0)
        factor = 0.45359237;
    return std::round(weight * factor);
}

QString ScaleReading::text() const
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(weight, 'f', decimals) + QLatin1Char(' ') + unit;
}
