#pragma once

#include "util/StoreResult.h"

#include <QString>
#include <QVariant>

class Decimal;

// What the program can hold: the one place that decides whether a typed or computed number or date
// may be stored. Numbers are kept as 8-byte floating point, which holds every whole number below
// 10^15 exactly; beyond that a number would be stored rounded, shown as "1E20" and break
// "largest + 1".
namespace ValueRules {

inline constexpr double LargestNumber = 999999999999999.0; // document numbers 1 .. this
inline constexpr double Limit = 1e15;                      // codes and amounts stay below it

enum class Kind
{
    Number, // order, invoice and document numbers: whole, 1 .. LargestNumber
    Code,   // codes and other numbers: magnitude below Limit
    Amount, // weights, quantities, fees, amounts: not negative, below Limit, exact (see Decimals)
    Rate,   // the VAT percent: 0 .. 100, exact
};

// An amount or a rate keeps at most this many decimals and fifteen significant digits, so that the
// 8-byte number a column stores gives back exactly what was typed.
inline constexpr int Decimals = 6;

// The rule of a NUMBER column, by its name (codes unless the column is a document number or an amount).
Kind kindOf(const QString &column);

// Reads a number the user typed (Persian digits and "," separators accepted, no exponent, no
// infinity) and checks it by the column's rule: Missing when empty, NotANumber when it does not
// read as a number, OutOfRange when outside the rule (detail says what it must be).
StoreResult read(const QString &column, const QString &text, double *value);

// The same rule for a number already read.
StoreResult check(const QString &column, double value);

// read() for money: the number exactly as typed. Missing when empty.
StoreResult readExact(const QString &column, const QString &text, Decimal *value);
// The rule of the column for an exact number.
StoreResult checkExact(const QString &column, const Decimal &value);

// A valid Solar Hijri date "YYYY/MM/DD" (ASCII digits, zero padded): Missing when empty, BadDate otherwise.
StoreResult checkDate(const QString &column, const QString &text);
bool isDate(const QString &text);

// "Largest + 1" from the largest stored value of a document number column: 1 when nothing is
// stored; OutOfRange when the stored value is not a number the program could have written or when
// the next one would pass LargestNumber.
StoreResult next(const QString &column, const QVariant &largest, qint64 *nextNumber);

// The user's message for a refusal, naming the field by its caption.
QString message(const StoreResult &result, const QString &caption);

} // namespace ValueRules
