#pragma once

#include "scale/ScaleReading.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

// The indicators' output formats. Parsing is a pure function of the bytes received so far: it gives
// the readings of every whole frame and how many bytes it is done with; the rest (an unfinished
// frame) is kept by the caller and handed in again with the next bytes.
namespace ScaleProtocol {

enum class Kind
{
    None,           // no indicator: weights are typed
    Toledo,         // continuous output: STX, status A B C, 6 weight digits, 6 tare digits, CR
    ToledoChecksum, // the same with the checksum byte after CR, which is then required
    Line,           // "ST,GS,+0012345kg" CR LF
    Xk3190,         // STX, sign, 6 digits, decimals, XOR in two hex characters, ETX
};

struct Parsed
{
    QList<ScaleReading> readings;
    qsizetype consumed = 0; // bytes dealt with; the caller keeps the rest
    int rejected = 0;       // malformed frames (bad check, bad status, bad digits) dropped
};

Parsed parse(Kind kind, QByteArrayView bytes);

// One frame of the kind saying the reading (for the simulator and the tests).
QByteArray frame(Kind kind, const ScaleReading &reading);

// Names kept in the settings file, and the captions the settings screen shows.
QString key(Kind kind);
Kind fromKey(const QString &key); // None for anything unknown
QString caption(Kind kind);
const QList<Kind> &all();

} // namespace ScaleProtocol
