#include "util/Decimal.h"

#include "util/NumberText.h"

#include <QLocale>
#include <cmath>

namespace {

using Wide = __int128;

constexpr int MaxScale = 38;

// 10^0 .. 10^38; 10^38 is the largest power of ten below 2^127.
const Wide *powers()
{
    static const auto table = [] {
        struct Table
        {
            Wide p[MaxScale + 1];
        } t{};
        t.p[0] = 1;
        for (int i = 1; i <= MaxScale; ++i)
            t.p[i] = t.p[i - 1] * 10;
        return t;
    }();
    return table.p;
}

Wide magnitude(Wide v)
{
    return v < 0 ? -v : v;
}

int digitCount(Wide v)
{
    v = magnitude(v);
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// units x 10^shift, false on overflow.
bool scaleUp(Wide units, int shift, Wide *result)
{
    if (shift > MaxScale)
        return units == 0 ? (*result = 0, true) : false;
    return !__builtin_mul_overflow(units, powers()[shift], result);
}

} // namespace

Decimal::Decimal(Wide units, int scale) : m_units(units), m_scale(scale) {}

Decimal Decimal::make(Wide units, int scale)
{
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    if (scale > MaxScale)
        return invalid();
    return Decimal(units, scale);
}

Decimal Decimal::whole(qint64 value)
{
    return Decimal(Wide(value), 0);
}

Decimal Decimal::invalid()
{
    Decimal d;
    d.m_valid = false;
    return d;
}

std::optional<Decimal> Decimal::parse(QStringView typed)
{
    QString clean = NumberText::asciiDigits(typed.trimmed().toString());
    clean.remove(QLatin1Char(','));
    clean.remove(QChar(0x066C));                    // Arabic thousands separator
    clean.replace(QChar(0x066B), QLatin1Char('.')); // Arabic decimal separator
    qsizetype i = 0;
    bool negative = false;
    if (i < clean.size() && (clean.at(i) == QLatin1Char('-') || clean.at(i) == QLatin1Char('+')))
        negative = clean.at(i++) == QLatin1Char('-');
    Wide units = 0;
    int scale = 0;
    int digits = 0;
    bool point = false;
    bool anyDigit = false;
    for (; i < clean.size(); ++i) {
        const QChar c = clean.at(i);
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        anyDigit = true;
        if (units != 0 || c != QLatin1Char('0'))
            ++digits;
        if (digits > MaxScale)
            return std::nullopt;
        units = units * 10 + (c.unicode() - u'0');
        if (point)
            ++scale;
    }
    int exponent = 0;
    if (i < clean.size() && (clean.at(i) == QLatin1Char('E') || clean.at(i) == QLatin1Char('e'))) {
        // Only the program's own display of large stored numbers ("1E15") carries an exponent.
        bool ok = false;
        exponent = clean.mid(i + 1).toInt(&ok);
        if (!ok || exponent < -MaxScale || exponent > MaxScale)
            return std::nullopt;
        i = clean.size();
    }
    if (i != clean.size() || !anyDigit)
        return std::nullopt;
    if (negative)
        units = -units;
    if (exponent > 0) {
        if (exponent <= scale) {
            scale -= exponent;
        } else {
            if (!scaleUp(units, exponent - scale, &units))
                return std::nullopt;
            scale = 0;
        }
    } else {
        scale -= exponent;
    }
    const Decimal result = make(units, scale);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return parse(NumberText::fromDouble(value));
}

std::optional<Decimal> Decimal::fromValue(const QVariant &value)
{
    // The digits the program shows of a stored number are the number it stands for.
    return parse(NumberText::fromValue(value));
}

int Decimal::significantDigits() const
{
    return m_units == 0 ? 0 : digitCount(m_units);
}

Decimal Decimal::operator+(const Decimal &other) const
{
    if (!m_valid || !other.m_valid)
        return invalid();
    const int scale = std::max(m_scale, other.m_scale);
    Wide a = 0;
    Wide b = 0;
    Wide sum = 0;
    if (!scaleUp(m_units, scale - m_scale, &a) || !scaleUp(other.m_units, scale - other.m_scale, &b) ||
        __builtin_add_overflow(a, b, &sum))
        return invalid();
    return make(sum, scale);
}

Decimal Decimal::operator-() const
{
    if (!m_valid)
        return invalid();
    return Decimal(-m_units, m_scale);
}

Decimal Decimal::operator-(const Decimal &other) const
{
    return *this + (-other);
}

Decimal Decimal::operator*(const Decimal &other) const
{
    if (!m_valid || !other.m_valid)
        return invalid();
    Wide product = 0;
    if (__builtin_mul_overflow(m_units, other.m_units, &product))
        return invalid();
    return make(product, m_scale + other.m_scale);
}

Decimal Decimal::operator/(const Decimal &other) const
{
    if (!m_valid || !other.m_valid || other.m_units == 0)
        return invalid();
    // Find the fewest extra decimals that make the quotient exact.
    for (int extra = 0; extra <= MaxScale; ++extra) {
        Wide numerator = 0;
        if (!scaleUp(m_units, extra, &numerator))
            break;
        if (numerator % other.m_units != 0)
            continue;
        Wide quotient = numerator / other.m_units;
        int scale = m_scale + extra - other.m_scale;
        if (scale < 0) {
            if (!scaleUp(quotient, -scale, &quotient))
                return invalid();
            scale = 0;
        }
        return make(quotient, scale);
    }
    return invalid();
}

int Decimal::compare(const Decimal &other) const
{
    if (!m_valid || !other.m_valid)
        return m_valid == other.m_valid ? 0 : (m_valid ? 1 : -1);
    const Decimal difference = *this - other;
    if (!difference.isValid()) {
        // Too far apart to subtract exactly: floating point tells them apart.
        const double a = toDouble();
        const double b = other.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    return difference.m_units < 0 ? -1 : (difference.m_units > 0 ? 1 : 0);
}

std::optional<qint64> Decimal::rounded() const
{
    if (!m_valid)
        return std::nullopt;
    const Wide unit = powers()[m_scale];
    Wide quotient = m_units / unit;
    const Wide remainder = magnitude(m_units % unit);
    if (m_scale > 0 && remainder * 2 >= unit)
        quotient += m_units < 0 ? -1 : 1;
    if (magnitude(quotient) > Wide(999999999999999999LL))
        return std::nullopt;
    return qint64(quotient);
}

double Decimal::toDouble() const
{
    if (!m_valid)
        return std::nan("");
    return QLocale::c().toDouble(toString());
}

QString Decimal::toString() const
{
    if (!m_valid)
        return QString();
    Wide v = magnitude(m_units);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v != 0);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    return m_units < 0 ? QLatin1Char('-') + digits : digits;
}
