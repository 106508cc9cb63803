#include "scale/ScaleProtocol.h"

#include <QRegularExpression>
#include <cmath>

namespace ScaleProtocol {

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;

// A line longer than this without its end is noise, not a frame still coming.
constexpr qsizetype LongestLine = 64;

bool isDigitOrSpace(char c)
{
    return (c >= '0' && c <= '9') || c == ' ';
}

// Six ASCII digits (blanked leading zeros allowed) as a whole number; -1 when malformed.
qint64 digits(QByteArrayView field)
{
    qint64 value = 0;
    bool any = false;
    for (const char c : field) {
        if (!isDigitOrSpace(c))
            return -1;
        if (c == ' ') {
            if (any)
                return -1; // a blank inside the number
            continue;
        }
        any = true;
        value = value * 10 + (c - '0');
    }
    return any ? value : -1;
}

// Status A's low three bits place the decimal point: 0 = two dummy zeros (x100), 2 = whole units,
// 3..7 = one to five decimals.
double toledoFactor(int code, int *decimals)
{
    *decimals = qMax(0, code - 2);
    return std::pow(10.0, 2 - code);
}

char toledoChecksum(QByteArrayView frameBytes)
{
    unsigned sum = 0;
    for (const char c : frameBytes)
        sum += static_cast<unsigned char>(c);
    return static_cast<char>((0x80 - (sum & 0x7F)) & 0x7F);
}

Parsed parseToledo(QByteArrayView bytes, bool checksum)
{
    const qsizetype length = checksum ? 18 : 17;
    Parsed parsed;
    qsizetype i = 0;
    while (true) {
        const qsizetype start = bytes.indexOf(STX, i);
        if (start < 0) {
            parsed.consumed = bytes.size(); // noise only
            return parsed;
        }
        const qsizetype nextStart = bytes.indexOf(STX, start + 1);
        if (bytes.size() - start < length) {
            // No STX can stand inside a frame (status bytes carry bit 5, the rest are digits): a
            // second one means this start was broken off.
            if (nextStart >= 0 && nextStart < start + length) {
                ++parsed.rejected;
                i = nextStart;
                continue;
            }
            parsed.consumed = start;
            return parsed;
        }
        const QByteArrayView f = bytes.sliced(start, length);
        const auto status = [&f](int n) { return static_cast<unsigned char>(f[1 + n]); };
        bool ok = f[16] == CR;
        for (int n = 0; n < 3 && ok; ++n)
            ok = (status(n) & 0x20) && status(n) < 0x80;
        const qint64 weight = ok ? digits(f.sliced(4, 6)) : -1;
        const qint64 tare = ok ? digits(f.sliced(10, 6)) : -1;
        ok = ok && weight >= 0 && tare >= 0;
        if (ok && checksum)
            ok = toledoChecksum(f.first(17)) == f[17];
        if (!ok) {
            ++parsed.rejected;
            i = start + 1;
            continue;
        }
        ScaleReading reading;
        const double factor = toledoFactor(status(0) & 0x07, &reading.decimals);
        const unsigned b = status(1);
        reading.net = b & 0x01;
        reading.weight = double(weight) * factor * ((b & 0x02) ? -1 : 1);
        reading.tare = double(tare) * factor;
        reading.unit = (b & 0x10) ? QStringLiteral("kg") : QStringLiteral("lb");
        reading.state = (b & 0x04) ? ScaleState::Overload : (b & 0x08) ? ScaleState::Moving : ScaleState::Stable;
        parsed.readings << reading;
        i = start + length;
    }
}

Parsed parseLine(QByteArrayView bytes)
{
    // Anything before the status word is noise glued to the line; the weight may carry blanks and
    // a point, the unit follows it.
    static const QRegularExpression pattern(QStringLiteral(
        "(ST|US|OL),(GS|NT),\\s*([+-]?)\\s*([0-9]+(?:\\.[0-9]+)?|[^,]*?)\\s*([A-Za-z]{0,3})\\s*$"));
    Parsed parsed;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype end = bytes.indexOf(LF, i);
        if (end < 0) {
            if (bytes.size() - i > LongestLine) {
                ++parsed.rejected;
                i = bytes.size();
            }
            break;
        }
        const QString line = QString::fromLatin1(bytes.sliced(i, end - i)).remove(QLatin1Char(CR));
        i = end + 1;
        if (line.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = pattern.match(line);
        if (!match.hasMatch()) {
            ++parsed.rejected;
            continue;
        }
        ScaleReading reading;
        reading.net = match.captured(2) == QLatin1String("NT");
        reading.unit = match.captured(5).toLower();
        const QString number = match.captured(4);
        if (match.captured(1) == QLatin1String("OL")) {
            reading.state = ScaleState::Overload; // the digits are dashes or nonsense
            parsed.readings << reading;
            continue;
        }
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (!ok || number.isEmpty()) {
            ++parsed.rejected;
            continue;
        }
        const qsizetype point = number.indexOf(QLatin1Char('.'));
        reading.decimals = point < 0 ? 0 : int(number.size() - point - 1);
        reading.weight = match.captured(3) == QLatin1String("-") ? -value : value;
        reading.state = match.captured(1) == QLatin1String("ST") ? ScaleState::Stable : ScaleState::Moving;
        parsed.readings << reading;
    }
    parsed.consumed = i;
    return parsed;
}

char hexDigit(int nibble)
{
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

unsigned char xorOf(QByteArrayView body)
{
    unsigned char x = 0;
    for (const char c : body)
        x ^= static_cast<unsigned char>(c);
    return x;
}

Parsed parseXk3190(QByteArrayView bytes)
{
    constexpr qsizetype Length = 12;
    Parsed parsed;
    qsizetype i = 0;
    while (true) {
        const qsizetype start = bytes.indexOf(STX, i);
        if (start < 0) {
            parsed.consumed = bytes.size();
            return parsed;
        }
        const qsizetype nextStart = bytes.indexOf(STX, start + 1);
        if (bytes.size() - start < Length) {
            if (nextStart >= 0) {
                ++parsed.rejected;
                i = nextStart;
                continue;
            }
            parsed.consumed = start;
            return parsed;
        }
        const QByteArrayView f = bytes.sliced(start, Length);
        const QByteArrayView field = f.sliced(2, 6);
        const int high = hexValue(f[9]);
        const int low = hexValue(f[10]);
        bool ok = f[11] == ETX && (f[1] == '+' || f[1] == '-') && f[8] >= '0' && f[8] <= '4' && high >= 0 &&
                  low >= 0 && xorOf(f.sliced(1, 8)) == ((high << 4) | low);
        // Over its range the indicator fills the digits with "OL" and dashes.
        const bool overload = ok && field.contains('L') &&
                              std::all_of(field.begin(), field.end(),
                                          [](char c) { return c == 'O' || c == 'L' || c == '-' || c == ' '; });
        const qint64 weight = ok && !overload ? digits(field) : 0;
        if (!ok || weight < 0) {
            ++parsed.rejected;
            i = start + 1;
            continue;
        }
        ScaleReading reading;
        reading.decimals = f[8] - '0';
        reading.weight = double(weight) / std::pow(10.0, reading.decimals) * (f[1] == '-' ? -1 : 1);
        reading.unit = QStringLiteral("kg");
        reading.motionKnown = false;
        reading.state = overload ? ScaleState::Overload : ScaleState::Stable;
        parsed.readings << reading;
        i = start + Length;
    }
}

QByteArray padded(qint64 value, int width, char fill = '0')
{
    return QByteArray::number(value).rightJustified(width, fill, true);
}

} // namespace

Parsed parse(Kind kind, QByteArrayView bytes)
{
    switch (kind) {
    case Kind::Toledo:
        return parseToledo(bytes, false);
    case Kind::ToledoChecksum:
        return parseToledo(bytes, true);
    case Kind::Line:
        return parseLine(bytes);
    case Kind::Xk3190:
        return parseXk3190(bytes);
    case Kind::None:
        break;
    }
    Parsed none;
    none.consumed = bytes.size();
    return none;
}

QByteArray frame(Kind kind, const ScaleReading &reading)
{
    const bool overload = reading.state == ScaleState::Overload;
    const bool moving = reading.state == ScaleState::Moving;
    const qint64 scaled = qint64(std::llround(std::fabs(reading.weight) * std::pow(10.0, reading.decimals)));
    switch (kind) {
    case Kind::Toledo:
    case Kind::ToledoChecksum: {
        QByteArray f;
        f += STX;
        f += char(0x20 | 0x08 | ((reading.decimals + 2) & 0x07)); // increments of one
        f += char(0x20 | (reading.net ? 0x01 : 0) | (reading.weight < 0 ? 0x02 : 0) | (overload ? 0x04 : 0) |
                  (moving ? 0x08 : 0) | (reading.unit == QLatin1String("lb") ? 0 : 0x10));
        f += char(0x20);
        f += padded(scaled % 1000000, 6);
        f += padded(qint64(std::llround(reading.tare * std::pow(10.0, reading.decimals))) % 1000000, 6);
        f += CR;
        if (kind == Kind::ToledoChecksum)
            f += toledoChecksum(f);
        return f;
    }
    case Kind::Line: {
        const QByteArray status = overload ? "OL" : moving ? "US" : "ST";
        QByteArray number = QByteArray::number(std::fabs(reading.weight), 'f', reading.decimals);
        number = number.rightJustified(reading.decimals > 0 ? 8 : 7, '0');
        return status + (reading.net ? ",NT," : ",GS,") + (reading.weight < 0 ? '-' : '+') + number +
               reading.unit.toLatin1() + "\r\n";
    }
    case Kind::Xk3190: {
        QByteArray body;
        body += reading.weight < 0 ? '-' : '+';
        body += overload ? QByteArray("OL----") : padded(scaled % 1000000, 6);
        body += char('0' + qBound(0, reading.decimals, 4));
        const unsigned char x = xorOf(body);
        return STX + body + hexDigit(x >> 4) + hexDigit(x & 0x0F) + ETX;
    }
    case Kind::None:
        break;
    }
    return {};
}

QString key(Kind kind)
{
    switch (kind) {
    case Kind::Toledo:
        return QStringLiteral("toledo");
    case Kind::ToledoChecksum:
        return QStringLiteral("toledo-checksum");
    case Kind::Line:
        return QStringLiteral("line");
    case Kind::Xk3190:
        return QStringLiteral("xk3190");
    case Kind::None:
        break;
    }
    return QStringLiteral("none");
}

Kind fromKey(const QString &text)
{
    for (const Kind kind : all())
        if (key(kind).compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return kind;
    return Kind::None;
}

QString caption(Kind kind)
{
    switch (kind) {
    case Kind::Toledo:
        return QStringLiteral("تولدو (خروجی پیوسته)");
    case Kind::ToledoChecksum:
        return QStringLiteral("تولدو با بایت کنترل");
    case Kind::Line:
        return QStringLiteral("سطری (ST,GS,+0012345kg)");
    case Kind::Xk3190:
        return QStringLiteral("XK3190");
    case Kind::None:
        break;
    }
    return QStringLiteral("بدون نمایشگر باسکول");
}

const QList<Kind> &all()
{
    static const QList<Kind> kinds = {Kind::None, Kind::Toledo, Kind::ToledoChecksum, Kind::Line, Kind::Xk3190};
    return kinds;
}

} // namespace ScaleProtocol
