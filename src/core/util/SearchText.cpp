#include "util/SearchText.h"

#include "util/NumberText.h"

namespace SearchText {

QString fold(const QString &text)
{
    QString folded = NumberText::asciiDigits(text).toCaseFolded();
    for (QChar &c : folded) {
        switch (c.unicode()) {
        case 0x064A: // Arabic yeh
        case 0x0649: // alef maksura
            c = QChar(0x06CC);
            break;
        case 0x0643: // Arabic kaf
            c = QChar(0x06A9);
            break;
        default:
            break;
        }
    }
    return folded;
}

bool containsFolded(const QString &haystack, const QString &foldedNeedle)
{
    return fold(haystack).contains(foldedNeedle);
}

QString foldLatinCase(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return folded;
}

} // namespace SearchText
