#include "util/AmountToWords.h"

namespace {

// Stored exactly as written: Arabic yeh (U+064A) and keheh (U+06A9) belong to the words.
const char16_t *const OnesWords[10] = {u"صفر", u"يک", u"دو", u"سه", u"چهار", u"پنج", u"شش", u"هفت", u"هشت", u"نه"};
const char16_t *const TensWords[20] = {u"",       u"",       u"بيست",   u"سي",     u"چهل",
                                       u"پنجاه",  u"شصت",    u"هفتاد",  u"هشتاد",  u"نود",
                                       u"ده",     u"يازده",  u"دوازده", u"سيزده",  u"چهارده",
                                       u"پانزده", u"شانزده", u"هفده",   u"هجده",   u"نوزده"};
const char16_t *const HundredsWords[10] = {u"",       u"يکصد",  u"دويست", u"سيصد",  u"چهارصد",
                                           u"پانصد",  u"ششصد",  u"هفتصد", u"هشتصد", u"نهصد"};
const char16_t *const ScaleWords[5] = {u"", u"هزار", u"ميليون", u"ميليارد", u"تريليون"};

const QString Connector = QStringLiteral(" و ");

QString word(const char16_t *text) { return QString::fromUtf16(text); }

QString dropLastThree(const QString &text)
{
    return text.size() <= 3 ? QString() : text.left(text.size() - 3);
}

} // namespace

bool IsDigitString(const QString &text)
{
    if (text.size() >= 16)
        return false;
    for (const QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

QString GroupToWords(int value)
{
    const int hundreds = value / 100;
    const int rest = value % 100;
    QString result;
    if (hundreds > 0)
        result = word(HundredsWords[hundreds]) + Connector;
    if (rest >= 10 && rest <= 19)
        return result + word(TensWords[rest]);
    if (rest / 10 > 0)
        result += word(TensWords[rest / 10]) + Connector;
    if (rest % 10 > 0)
        result += word(OnesWords[rest % 10]) + Connector;
    return dropLastThree(result);
}

QString DigitsToWords(const QString &digits)
{
    if (digits == QLatin1String("0"))
        return word(OnesWords[0]);
    const int padded = ((digits.size() - 1) / 3 + 1) * 3; // div truncates toward zero: "" -> 3
    const QString s = QString(padded - digits.size(), QLatin1Char('0')) + digits;
    const int groups = s.size() / 3;
    QString result;
    for (int i = 0; i < groups; ++i) {
        const int value = s.mid(i * 3, 3).toInt();
        if (value != 0)
            result += GroupToWords(value) + QLatin1Char(' ') + word(ScaleWords[groups - 1 - i]) + Connector;
    }
    return dropLastThree(result);
}

QString AmountToWords(const QString &text)
{
    const QString trimmed = text.trimmed();
    return IsDigitString(trimmed) ? DigitsToWords(trimmed) : AmountToWordsError;
}
