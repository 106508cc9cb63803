#include "scale/SerialPorts.h"

#include "app/RuntimeLibrary.h"

const SerialPorts *SerialPorts::module(QString *error)
{
    auto ports = reinterpret_cast<KvSerialPorts>(RuntimeLibrary::moduleEntry(
        QStringLiteral("serial"), "kvSerialPorts", QStringLiteral("بخش خواندن باسکول"), error));
    return ports ? ports() : nullptr;
}
