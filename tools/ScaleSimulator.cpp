#include "ScaleSimulator.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

ScaleSimulator::ScaleSimulator(ScaleProtocol::Kind kind, const QString &link, QObject *parent)
    : QObject(parent), m_kind(kind), m_link(link)
{
    connect(&m_timer, &QTimer::timeout, this, &ScaleSimulator::writeFrame);
}

ScaleSimulator::~ScaleSimulator()
{
    pull();
}

bool ScaleSimulator::plug(QString *error)
{
    pull();
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        m_master = m_slave = -1;
        return false;
    }
    termios raw{};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    // A reader that is not reading must never stop the indicator.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_terminal = QString::fromLocal8Bit(name);
    if (!m_link.isEmpty()) {
        QFile::remove(m_link);
        if (!QFile::link(m_terminal, m_link)) {
            if (error)
                *error = QStringLiteral("cannot make the link %1").arg(m_link);
            pull();
            return false;
        }
    }
    return true;
}

void ScaleSimulator::pull()
{
    if (!m_link.isEmpty())
        QFile::remove(m_link);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_master = m_slave = -1;
}

QString ScaleSimulator::portName() const
{
    return m_link.isEmpty() ? m_terminal : m_link;
}

void ScaleSimulator::stream(int perSecond)
{
    if (perSecond <= 0) {
        m_timer.stop();
        return;
    }
    m_timer.start(1000 / perSecond);
}

bool ScaleSimulator::writeFrame()
{
    return writeRaw(ScaleProtocol::frame(m_kind, m_reading));
}

bool ScaleSimulator::writeRaw(const QByteArray &bytes)
{
    if (m_master < 0)
        return false;
    return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
}
