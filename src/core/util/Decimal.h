#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

// An exact decimal number for money: quantities, fees, discounts, VAT rates and every amount computed
// from them. Typed and stored numbers have at most fifteen significant digits, so their products and
// sums fit in 128 bits without a rounding error; amounts are rounded to whole rials only where the
// program shows or stores a total.
//
// A result that would not fit (or a division that does not come out exact) is invalid, and
// everything computed from an invalid number is invalid too, as NaN would be.
class Decimal
{
public:
    Decimal() = default; // 0
    static Decimal whole(qint64 value);
    static Decimal invalid();

    // "-12.345", "1,250,000", Persian digits: what NumberText::parse reads, without an exponent.
    static std::optional<Decimal> parse(QStringView text);
    // A stored number, through the fifteen significant digits the program shows of it.
    static std::optional<Decimal> fromDouble(double value);
    // A cell: a number or a text that reads as one; nullopt when empty or no number.
    static std::optional<Decimal> fromValue(const QVariant &value);

    bool isValid() const { return m_valid; }
    bool isZero() const { return m_valid && m_units == 0; }
    bool isNegative() const { return m_valid && m_units < 0; }
    int decimals() const { return m_scale; }
    int significantDigits() const;

    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    Decimal operator-() const;
    // Exact quotient, or invalid when it has no finite decimal form that fits.
    Decimal operator/(const Decimal &other) const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }

    // -1, 0, 1; an invalid number compares below every valid one.
    int compare(const Decimal &other) const;
    bool operator==(const Decimal &other) const { return compare(other) == 0; }
    bool operator!=(const Decimal &other) const { return compare(other) != 0; }
    bool operator<(const Decimal &other) const { return compare(other) < 0; }
    bool operator<=(const Decimal &other) const { return compare(other) <= 0; }
    bool operator>(const Decimal &other) const { return compare(other) > 0; }
    bool operator>=(const Decimal &other) const { return compare(other) >= 0; }

    // To the nearest whole number, halves away from zero; nullopt when invalid or past 18 digits.
    std::optional<qint64> rounded() const;
    // The nearest double (what a REAL column stores).
    double toDouble() const;
    // Plain digits with a point where needed: "-1234.5", "0.125"; empty when invalid.
    QString toString() const;

private:
    using Wide = __int128;
    Decimal(Wide units, int scale);
    static Decimal make(Wide units, int scale);

    Wide m_units = 0; // value = m_units / 10^m_scale
    int m_scale = 0;
    bool m_valid = true;
};

Q_DECLARE_METATYPE(Decimal)
