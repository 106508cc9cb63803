#pragma once

#include <QString>
#include <QVariant>

class Decimal;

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

// An exact amount rounded once to whole rials (halves away from zero), in Persian words followed by
// " ریال"; a negative amount or one past fifteen digits gives the words routine's error text
// followed by " ریال".
QString rialWords(const Decimal &exact);

// The exact sum of the cells that read as numbers (empty and other cells add nothing).
Decimal sum(const QList<QVariant> &cells);

// "," thousands separators with the decimals the value has (at most 15 significant digits):
// 1234567.5 -> "1,234,567.5", 2071 -> "2,071". Empty for NaN and infinity.
QString groupedText(double value);

} // namespace LineMath
