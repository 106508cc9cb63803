#pragma once

#include <QString>

// Spells a whole number of up to fifteen ASCII digits in Persian words, group by group of three.
// The text is what "%.0f" gives; anything else yields the error text. A number whose last three
// digits are not all zero ends in one blank; callers trim or append the currency word themselves.
QString AmountToWords(const QString &text);

bool IsDigitString(const QString &text);
QString DigitsToWords(const QString &digits);
QString GroupToWords(int value);

// The result for input that is not a digit string of at most fifteen characters.
inline const QString AmountToWordsError = QStringLiteral("عدد مورد نظر بسيار بزرگ است و يا معتبر نيست");
