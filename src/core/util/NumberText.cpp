#include "util/NumberText.h"

#include <QLocale>
#include <cmath>

namespace NumberText {

QString fromDouble(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    const int e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    // "1e+15" -> "1E15", "1.5e-07" -> "1.5E-7"
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    exponent.remove(0, (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+'))) ? 1 : 0);
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
}

QString fromValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

static QLocale groupingLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

QString money(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    // std::round rounds halves away from zero.
    const double rounded = std::round(value);
    if (std::fabs(rounded) < 9.0e15)
        return groupingLocale().toString(static_cast<qlonglong>(rounded));
    return groupingLocale().toString(rounded, 'f', 0);
}

QString money(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? money(number) : value.toString();
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString asciiDigits(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return result;
}

double parse(const QString &text, bool *ok)
{
    QString clean = asciiDigits(text.trimmed());
    clean.remove(QLatin1Char(','));
    clean.remove(QChar(0x066C)); // Arabic thousands separator
    clean.replace(QChar(0x066B), QLatin1Char('.')); // Arabic decimal separator
    bool valid = false;
    double value = 0;
    if (!clean.isEmpty())
        value = QLocale::c().toDouble(clean, &valid);
    if (valid && (std::isnan(value) || std::isinf(value)))
        valid = false;
    if (ok)
        *ok = valid;
    return valid ? value : 0;
}

} // namespace NumberText
