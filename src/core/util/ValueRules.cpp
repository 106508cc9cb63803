#include "util/ValueRules.h"

#include "util/NumberText.h"

#include <QCalendar>
#include <QSet>
#include <cmath>

namespace ValueRules {

namespace {

const QString NumberRule = QStringLiteral("عددی صحیح از 1 تا 999,999,999,999,999");
const QString CodeRule = QStringLiteral("عددی با حداکثر 15 رقم");
const QString AmountRule = QStringLiteral("عددی بدون علامت منفی با حداکثر 15 رقم");

StoreResult outOfRange(const QString &column, Kind kind)
{
    StoreResult result = StoreResult::refuse(StoreResult::OutOfRange, column);
    result.detail = kind == Kind::Number ? NumberRule : kind == Kind::Code ? CodeRule : AmountRule;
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
        QStringLiteral("ILST_TaxPrecent"), QStringLiteral("ILST_TotalPrice"), QStringLiteral("DOC_Price")};
    if (numbers.contains(column))
        return Kind::Number;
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
        if (!(std::fabs(value) < Limit))
            return outOfRange(column, kind);
        break;
    case Kind::Amount:
        if (value < 0 || !(value < Limit))
            return outOfRange(column, kind);
        break;
    }
    return StoreResult::done();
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
