#pragma once

#include <QString>

// Text compared the way a Persian user searches: letter case ignored, the Arabic yeh and kaf (and
// alef maksura) taken as the Persian ی and ک, Persian and Arabic-Indic digits as ASCII digits.
namespace SearchText {

QString fold(const QString &text);

// A-Z as a-z and every other character as it is: how the database compares names (NOCASE), so
// "ÉMILE" and "émile" stay two users while "Admin" and "admin" are one.
QString foldLatinCase(const QString &text);

// True when `needle` (already folded) occurs in `haystack` once folded.
bool containsFolded(const QString &haystack, const QString &foldedNeedle);

} // namespace SearchText
