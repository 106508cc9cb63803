#pragma once

#include <QString>
#include <QVariant>

// Number <-> text the way the whole program shows and reads numbers.
namespace NumberText {

// A stored number as the original database engine showed it: "12", "12.5", "300000", at most 15
// significant digits, an exponent only past that ("1E15"). A null value gives a null string; a
// text value is returned as it is.
QString fromValue(const QVariant &value);
QString fromDouble(double value);

// Whole number with "," thousands separators, halves rounded away from zero: 1234.5 -> "1,235".
QString money(double value);
QString money(const QVariant &value); // null -> empty text

// Fixed decimals without separators ("%.2f").
QString fixed(double value, int decimals);

// Persian (U+06F0..) and Arabic-Indic (U+0660..) digits become ASCII digits; other characters stay.
QString asciiDigits(const QString &text);

// Reads a number the user typed: blanks trimmed, Persian digits accepted, "," and the Arabic
// thousands separator ignored, the Arabic decimal separator taken as a decimal point.
// Empty or anything else gives ok = false.
double parse(const QString &text, bool *ok);

} // namespace NumberText
