#include "app/LoginThrottle.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

namespace {
qint64 monotonicNow()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}
} // namespace

LoginThrottle::LoginThrottle(Clock clock)
{
    setClock(std::move(clock));
}

void LoginThrottle::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(monotonicNow);
}

qint64 LoginThrottle::delayAfter(int failures)
{
    if (failures < FreeAttempts)
        return 0;
    const int doublings = failures - FreeAttempts;
    if (doublings >= 20)
        return LongestWait;
    return qMin(LongestWait, qint64(1000) << doublings);
}

QString LoginThrottle::keyOf(const QString &loginName)
{
    // The login treats names without letter case and blanks around them as one; the key is a hash,
    // so not even memory holds a list of the names that were tried.
    return QString::fromLatin1(
        QCryptographicHash::hash(loginName.trimmed().toLower().toUtf8(), QCryptographicHash::Sha256).toHex());
}

qint64 LoginThrottle::remainingWait(const QString &loginName) const
{
    const auto it = m_states.constFind(keyOf(loginName));
    if (it == m_states.cend())
        return 0;
    const qint64 until = it->lastFailure + delayAfter(it->failures);
    return qMax<qint64>(0, until - m_clock());
}

void LoginThrottle::failed(const QString &loginName)
{
    State &state = m_states[keyOf(loginName)];
    ++state.failures;
    state.lastFailure = m_clock();
}

void LoginThrottle::succeeded(const QString &loginName)
{
    m_states.remove(keyOf(loginName));
}

LoginThrottle &LoginThrottle::instance()
{
    static LoginThrottle throttle;
    return throttle;
}
