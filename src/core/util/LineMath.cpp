#include "util/LineMath.h"

#include "util/AmountToWords.h"
#include "util/NumberText.h"

#include <cmath>

namespace LineMath {

Cell read(const QVariant &cell, double *value)
{
    *value = 0;
    const QString text = NumberText::fromValue(cell);
    if (text.trimmed().isEmpty())
        return Cell::Empty;
    bool ok = false;
    const double parsed = NumberText::parse(text, &ok);
    if (!ok)
        return Cell::NotANumber;
    *value = parsed;
    return Cell::Number;
}

double number(const QVariant &cell)
{
    double value = 0;
    read(cell, &value);
    return value;
}

double roundRial(double value)
{
    if (!std::isfinite(value))
        return value;
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    // Relative to the size of the amount: a sum of lines carries its parts' representation errors.
    const double slack = 1e-9 * std::fmax(1.0, std::fabs(value));
    double rounded;
    if (std::fabs(fraction - 0.5) <= slack)
        rounded = whole + (value < 0 ? -1.0 : 1.0);
    else
        rounded = std::round(value);
    return rounded == 0 ? 0.0 : rounded;
}

QString rialWords(double value)
{
    const double rounded = roundRial(value);
    const QString digits = std::isfinite(rounded) ? QString::number(rounded, 'f', 0) : QString();
    return AmountToWords(digits).trimmed() + QStringLiteral(" ریال");
}

QString groupedText(double value)
{
    if (!std::isfinite(value))
        return QString();
    const QString plain = NumberText::fromDouble(value == 0 ? 0.0 : value);
    if (plain.contains(QLatin1Char('E')))
        return plain; // past fifteen digits: shown as the engine shows it
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString unsignedText = negative ? plain.mid(1) : plain;
    const int point = int(unsignedText.indexOf(QLatin1Char('.')));
    const QString whole = point < 0 ? unsignedText : unsignedText.left(point);
    const QString decimals = point < 0 ? QString() : unsignedText.mid(point);
    QString grouped;
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += whole.at(i);
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + decimals;
}

} // namespace LineMath
