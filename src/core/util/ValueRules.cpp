#include "util/ValueRules.h"

#include "util/Decimal.h"
#include "util/NumberText.h"

#include <QCalendar>
#include <QSet>
#include <cmath>

namespace ValueRules {

namespace {

const QString NumberRule = QStringLiteral("عددی صحیح از 1 تا 999,999,999,999,999");
const QString CodeRule = QStringLiteral("عددی صحیح با حداکثر 15 رقم");
const QString AmountRule = QStringLiteral("عددی بدون علامت منفی با حداکثر 15 رقم و حداکثر 6 رقم اعشار");
const QString RateRule = QStringLiteral("عددی از 0 تا 100 با حداکثر 6 رقم اعشار");

StoreResult outOfRange(const QString &column, Kind kind)
{
    StoreResult result = StoreResult::refuse(StoreResult::OutOfRange, column);
    switch (kind) {
    case Kind::Number:
        result.detail = NumberRule;
        break;
    case Kind::Code:
        result.detail = CodeRule;
        break;
    case Kind::Amount:
        result.detail = AmountRule;
        break;
    case Kind::Rate:
        result.detail = RateRule;
        break;
    }
    return result;
}

} // namespace

Kind kindOf(const QString &column)
{
    static const QSet<QString> numbers = {QStringLiteral("ORD_IND"), QStringLiteral("ILST_Index"),
                                          QStringLiteral("Inv_ILST_Index"), QStringLiteral("DOC_No"),
                                          QStringLiteral("DOC_ID"), QStringLiteral("Inv_Row")};
    static const QSet<QString> amounts = {
        QStringLiteral("ARTC_Price"),     QStringLiteral("ORD_NetWeight"),   QStringLiteral("ORD_FullWeight"),
        QStringLiteral("Inv_QTY"),        QStringLiteral("Inv_Fee"),         QStringLiteral("Inv_Discount"),
        QStringLiteral("ILST_TotalPrice"), QStringLiteral("DOC_Price")};
    if (numbers.contains(column))
        return Kind::Number;
    if (column == QLatin1String("ILST_TaxPrecent"))
        return Kind::Rate;
    if (amounts.contains(column))
        return Kind::Amount;
    return Kind::Code;
}

StoreResult check(const QString &column, double value)
{
    const Kind kind = kindOf(column);
    if (!std::isfinite(value))
        return outOfRange(column, kind);
    switch (kind) {
    case Kind::Number:
        if (value < 1 || value > LargestNumber || value != std::floor(value))
            return outOfRange(column, kind);
        break;
    case Kind::Code:
        if (!(std::fabs(value) < Limit) || value != std::floor(value))
            return outOfRange(column, kind);
        break;
    case Kind::Amount:
    case Kind::Rate:
        // Through the digits the program shows of it: a stored 0.1 is the 0.1 that was typed.
        if (const std::optional<Decimal> exact = Decimal::fromDouble(value))
            return checkExact(column, *exact);
        return outOfRange(column, kind);
    }
    return StoreResult::done();
}

StoreResult checkExact(const QString &column, const Decimal &value)
{
    const Kind kind = kindOf(column);
    if (!value.isValid())
        return outOfRange(column, kind);
    if (kind != Kind::Amount && kind != Kind::Rate)
        return check(column, value.toDouble());
    const Decimal limit = kind == Kind::Rate ? Decimal::whole(100) : Decimal::whole(qint64(Limit));
    const bool inRange = !value.isNegative() && (kind == Kind::Rate ? value <= limit : value < limit);
    if (!inRange || value.decimals() > Decimals || value.significantDigits() > 15)
        return outOfRange(column, kind);
    return StoreResult::done();
}

StoreResult readExact(const QString &column, const QString &text, Decimal *value)
{
    double ignored = 0;
    const StoreResult result = read(column, text, &ignored);
    if (!result.ok())
        return result;
    // read() has taken the text as a number without an exponent, so it reads exactly too.
    *value = Decimal::parse(text).value_or(Decimal::invalid());
    return checkExact(column, *value);
}

StoreResult read(const QString &column, const QString &text, double *value)
{
    if (text.trimmed().isEmpty())
        return StoreResult::refuse(StoreResult::Missing, column);
    bool ok = false;
    const double number = NumberText::parse(text, &ok);
    if (!ok)
        return StoreResult::refuse(StoreResult::NotANumber, column);
    // "3e3" reads as 3000 but is not what a clerk types: a slip of the finger, refused with the rule.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return outOfRange(column, kindOf(column));
    const StoreResult result = check(column, number);
    if (!result.ok())
        return result;
    *value = number == 0 ? 0.0 : number; // no "-0"
    return result;
}

bool isDate(const QString &text)
{
    if (text.size() != 10 || text.at(4) != QLatin1Char('/') || text.at(7) != QLatin1Char('/'))
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
    }
    const int year = QStringView(text).left(4).toInt();
    const int month = QStringView(text).mid(5, 2).toInt();
    const int day = QStringView(text).mid(8, 2).toInt();
    return year >= 1 && QCalendar(QCalendar::System::Jalali).isDateValid(year, month, day);
}

StoreResult checkDate(const QString &column, const QString &text)
{
    if (text.trimmed().isEmpty())
        return StoreResult::refuse(StoreResult::Missing, column);
    return isDate(text) ? StoreResult::done() : StoreResult::refuse(StoreResult::BadDate, column);
}

StoreResult next(const QString &column, const QVariant &largest, qint64 *nextNumber)
{
    if (largest.isNull() || !largest.isValid()) {
        *nextNumber = 1;
        return StoreResult::done();
    }
    StoreResult refused = StoreResult::refuse(StoreResult::StoredOutOfRange, column);
    refused.detail = NumberText::fromValue(largest);
    switch (largest.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        break;
    default: // a text in a number column sorts above every number
        return refused;
    }
    const double value = largest.toDouble();
    if (!std::isfinite(value) || value < 0 || value >= LargestNumber)
        return refused;
    *nextNumber = static_cast<qint64>(std::floor(value)) + 1;
    return StoreResult::done();
}

QString message(const StoreResult &result, const QString &caption)
{
    return storeWarningText(result, caption);
}

} // namespace ValueRules
