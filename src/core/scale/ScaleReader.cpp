#include "scale/ScaleReader.h"

#include "scale/SerialPorts.h"

#include <QCoreApplication>
#include <QIODevice>

ScaleReader::ScaleReader(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<ScaleReading>();
    m_silence.setSingleShot(true);
    m_silence.setInterval(SilenceMs);
    connect(&m_silence, &QTimer::timeout, this, &ScaleReader::silent);
    m_reopen.setSingleShot(true);
    m_reopen.setInterval(ReopenMs);
    connect(&m_reopen, &QTimer::timeout, this, &ScaleReader::tryOpen);
}

ScaleReader::~ScaleReader()
{
    stop();
}

ScaleReader *ScaleReader::shared()
{
    static ScaleReader *reader = [] {
        auto *r = new ScaleReader(QCoreApplication::instance());
        r->start(ScaleSettingsFile::load());
        return r;
    }();
    return reader;
}

void ScaleReader::start(const ScaleSettings &settings)
{
    stop();
    m_settings = settings;
    m_problem.clear();
    if (m_settings.enabled())
        tryOpen();
}

void ScaleReader::stop()
{
    m_silence.stop();
    m_reopen.stop();
    if (m_port) {
        m_port->disconnect(this);
        m_port->close();
        m_port->deleteLater();
        m_port = nullptr;
    }
    m_pending.clear();
    m_repeats = 0;
    if (m_reading.state != ScaleState::NoSignal) {
        m_reading = ScaleReading();
        Q_EMIT readingChanged(m_reading);
    }
}

bool ScaleReader::isOpen() const
{
    return m_port && m_port->isOpen();
}

void ScaleReader::tryOpen()
{
    if (m_port) {
        m_port->disconnect(this);
        m_port->close();
        m_port->deleteLater();
    }
    m_port = nullptr;
    QString problem;
    const SerialPorts *ports = SerialPorts::module(&problem);
    if (ports)
        m_port = ports->open(
            m_settings, this, [this](const QString &text) { portFailed(text); }, &problem);
    if (!m_port) {
        portFailed(problem);
        return;
    }
    connect(m_port, &QIODevice::readyRead, this, &ScaleReader::readAvailable);
    m_pending.clear();
    m_problem.clear();
    m_silence.start();
    Q_EMIT portChanged(true, QString());
}

void ScaleReader::portFailed(const QString &problem)
{
    if (m_port) {
        m_port->disconnect(this);
        m_port->close();
        m_port->deleteLater();
        m_port = nullptr;
    }
    m_problem = problem;
    m_silence.stop();
    offer(ScaleReading());
    Q_EMIT portChanged(false, problem);
    m_reopen.start();
}

void ScaleReader::silent()
{
    // No frame for a while: the cable may be out while the port itself stays (a plain serial port).
    // Opening it again also catches a device that came back under the same name.
    portFailed(QStringLiteral("No data from the indicator"));
}

void ScaleReader::readAvailable()
{
    if (!m_port)
        return;
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    Q_EMIT bytesReceived(bytes);
    m_pending += bytes;
    const ScaleProtocol::Parsed parsed = ScaleProtocol::parse(m_settings.protocol, m_pending);
    m_pending.remove(0, parsed.consumed);
    m_rejected += parsed.rejected;
    // Only a whole, well-formed frame shows the indicator is there.
    if (!parsed.readings.isEmpty())
        m_silence.start();
    for (const ScaleReading &reading : parsed.readings)
        offer(reading);
}

void ScaleReader::offer(ScaleReading reading)
{
    if (!reading.motionKnown && reading.state == ScaleState::Stable) {
        // The frame says nothing of motion: a weight is stable once it repeats unchanged.
        m_repeats = reading.sameAs(m_lastRaw) ? m_repeats + 1 : 1;
        m_lastRaw = reading;
        if (m_repeats < RepeatsForStable)
            reading.state = ScaleState::Moving;
    } else {
        m_repeats = 0;
        m_lastRaw = reading;
    }
    m_reading = reading;
    Q_EMIT readingChanged(m_reading);
}
