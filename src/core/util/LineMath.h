#pragma once

#include <QString>
#include <QVariant>

// Money and numbers of the line grids of documents (invoices, cost documents): reading a cell,
// rounding to whole rials and spelling an amount.
namespace LineMath {

enum class Cell
{
    Empty,     // nothing, or blanks only
    Number,    // a number (Persian or Arabic-Indic digits and "," separators accepted)
    NotANumber // some other text
};

// What a cell holds; *value is the number for Cell::Number and 0 otherwise.
Cell read(const QVariant &cell, double *value);

// The number of a cell, 0 when it is empty or no number.
double number(const QVariant &cell);

// To the nearest whole rial, halves away from zero. A sum that misses a half only by the binary
// representation of its parts (0.1 + 0.2 ...) counts as the half. Never gives -0.
double roundRial(double value);

// The rounded amount in Persian words followed by " ریال"; a negative amount or one past fifteen
// digits gives the words routine's error text followed by " ریال".
QString rialWords(double value);

// "," thousands separators with the decimals the value has (at most 15 significant digits):
// 1234567.5 -> "1,234,567.5", 2071 -> "2,071". Empty for NaN and infinity.
QString groupedText(double value);

} // namespace LineMath
