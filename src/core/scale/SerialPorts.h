#pragma once

#include "scale/ScaleSettings.h"

#include <QStringList>

#include <functional>

class QIODevice;
class QObject;

// The machine's serial ports through Qt Serial Port, which lives in a module of its own (libkvserial,
// modules/serial) opened when the indicator is first read or its settings shown, so the program
// starts without it. The module sees only this header and the settings' fields.
class SerialPorts
{
public:
    virtual ~SerialPorts() = default;

    // The port of `settings` opened for reading with its line settings, no flow control; a child of
    // `owner`. `failed` runs with the port's error text when it fails later (a vanished device), for
    // as long as the port is connected to `owner`. Null, with the reason in *error, when it does not open.
    virtual QIODevice *open(const ScaleSettings &settings, QObject *owner,
                            const std::function<void(const QString &)> &failed, QString *error) const = 0;
    // The ports the machine has, as device paths.
    virtual QStringList available() const = 0;

    // Null, with the message to show, when the module cannot be opened.
    static const SerialPorts *module(QString *error);
};

extern "C" {
using KvSerialPorts = const SerialPorts *(*)();
}
