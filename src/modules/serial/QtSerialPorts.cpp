// The serial ports of scale/SerialPorts.h over Qt Serial Port.
#include "scale/SerialPorts.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

class QtSerialPorts : public SerialPorts
{
public:
    QIODevice *open(const ScaleSettings &settings, QObject *owner,
                    const std::function<void(const QString &)> &failed, QString *error) const override
    {
        auto *port = new QSerialPort(owner);
        port->setPortName(settings.port.trimmed());
        if (!port->open(QIODevice::ReadOnly)) {
            *error = port->errorString();
            delete port;
            return nullptr;
        }
        port->setBaudRate(settings.baudRate);
        port->setDataBits(settings.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
        port->setParity(settings.parity == QLatin1Char('E')   ? QSerialPort::EvenParity
                        : settings.parity == QLatin1Char('O') ? QSerialPort::OddParity
                                                              : QSerialPort::NoParity);
        port->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
        // In the owner's name, so that disconnecting the port from the owner silences this too.
        QObject::connect(port, &QSerialPort::errorOccurred, owner,
                         [port, failed](QSerialPort::SerialPortError e) {
                             // A vanished device (a pulled adapter, a closed terminal) reports a resource
                             // error.
                             if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError)
                                 failed(port->errorString());
                         });
        return port;
    }

    QStringList available() const override
    {
        QStringList paths;
        for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
            paths << port.systemLocation();
        return paths;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const SerialPorts *kvSerialPorts()
{
    static const QtSerialPorts ports;
    return &ports;
}
