#pragma once

#include <QMetaType>
#include <QString>

// What the weighbridge indicator says at one moment. Only a stable, positive reading may become an
// order's weight; everything else is shown and refused.
enum class ScaleState
{
    NoSignal, // no port, no frames, or frames that make no sense
    Moving,
    Stable,
    Overload, // over (or under) the indicator's range: the digits mean nothing
};

struct ScaleReading
{
    ScaleState state = ScaleState::NoSignal;
    double weight = 0; // in unit, sign included
    int decimals = 0;  // digits after the point as the indicator shows them
    QString unit;      // "kg", "t", "lb", "g"
    bool net = false;  // net (tare taken off) rather than gross
    double tare = 0;
    // False when the frame carries no motion flag: the reader judges stability from repeats.
    bool motionKnown = true;

    bool takeable() const { return state == ScaleState::Stable && weight > 0; }
    // The weight in whole kilograms, as orders hold weights.
    double kilograms() const;
    // "12,340 kg": the reading as the indicator shows it.
    QString text() const;
    bool sameAs(const ScaleReading &other) const
    {
        return state == other.state && weight == other.weight && unit == other.unit && net == other.net;
    }
};

Q_DECLARE_METATYPE(ScaleReading)
