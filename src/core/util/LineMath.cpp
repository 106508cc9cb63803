#include "util/LineMath.h"

#include "util/AmountToWords.h"
#include "util/Decimal.h"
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

QString rialWords(const Decimal &exact)
{
    const std::optional<qint64> rials = exact.rounded();
    const QString digits = rials ? QString::number(*rials) : QString();
    return AmountToWords(digits).trimmed() + QStringLiteral(" ریال");
}

Decimal sum(const QList<QVariant> &cells)
{
    Decimal total;
    for (const QVariant &cell : cells) {
        if (const std::optional<Decimal> value = Decimal::fromValue(cell))
            total += *value;
    }
    return total;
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
