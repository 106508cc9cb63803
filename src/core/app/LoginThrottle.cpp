#include "app/LoginThrottle.h"

#include "app/AppFolders.h"
#include "app/WholeFile.h"
#include "util/Clock.h"
#include "util/SearchText.h"

#include <QCryptographicHash>
#include <QFile>

LoginThrottle::LoginThrottle(Clock clock)
{
    setClock(std::move(clock));
}

void LoginThrottle::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return ::Clock::now().toMSecsSinceEpoch(); });
}

void LoginThrottle::setFile(const QString &path)
{
    m_file = path;
    m_states.clear();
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
    // The database compares login names ignoring the case of A-Z only; so does the key. The key is a
    // hash, so neither memory nor the file holds a list of the names that were tried.
    const QString folded = SearchText::foldLatinCase(loginName.trimmed());
    return QString::fromLatin1(QCryptographicHash::hash(folded.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void LoginThrottle::load()
{
    if (m_file.isEmpty())
        return;
    m_states.clear();
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 now = m_clock();
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 3)
            continue;
        bool countOk = false;
        bool timeOk = false;
        const State state{parts.at(1).toInt(&countOk), parts.at(2).toLongLong(&timeOk)};
        if (countOk && timeOk && state.failures > 0 && now - state.lastFailure < Memory)
            m_states.insert(QString::fromLatin1(parts.at(0)), state);
    }
}

void LoginThrottle::save() const
{
    if (m_file.isEmpty())
        return;
    QByteArray content;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it)
        content += it.key().toLatin1() + ' ' + QByteArray::number(it->failures) + ' ' +
                   QByteArray::number(it->lastFailure) + '\n';
    // A folder that cannot be written only loses the memory of failures; the sign-in goes on.
    WholeFile::write(m_file, content);
}

qint64 LoginThrottle::remainingWait(const QString &loginName)
{
    load();
    const auto it = m_states.constFind(keyOf(loginName));
    if (it == m_states.cend())
        return 0;
    const qint64 delay = delayAfter(it->failures);
    // A clock set back must not lengthen the wait past its rule.
    return qBound<qint64>(0, it->lastFailure + delay - m_clock(), delay);
}

void LoginThrottle::failed(const QString &loginName)
{
    load();
    State &state = m_states[keyOf(loginName)];
    ++state.failures;
    state.lastFailure = m_clock();
    save();
}

void LoginThrottle::succeeded(const QString &loginName)
{
    load();
    if (m_states.remove(keyOf(loginName)) > 0)
        save();
}

LoginThrottle &LoginThrottle::instance()
{
    static LoginThrottle throttle;
    // The folder is the program's at the moment of the call: tests move it.
    const QString file = UserInfoPath.isEmpty() ? QString() : UserInfoPath + FileName;
    if (file != throttle.m_file)
        throttle.setFile(file);
    return throttle;
}
