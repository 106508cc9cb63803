#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Slows down password guessing: after a few failed sign-ins with one login name, each further
// attempt has to wait longer (1 s, 2 s, 4 s, ... up to 5 minutes); a success forgets the name's
// failures. Kept in memory only: nothing about it is ever written to disk.
class LoginThrottle
{
public:
    using Clock = std::function<qint64()>; // milliseconds on a clock that never goes back

    static constexpr int FreeAttempts = 3;
    static constexpr qint64 LongestWait = 5 * 60 * 1000;

    explicit LoginThrottle(Clock clock = {});

    // The wait that follows this many failures in a row, in milliseconds.
    static qint64 delayAfter(int failures);

    // Milliseconds before the next attempt for this login name may be checked; 0 when it may now.
    qint64 remainingWait(const QString &loginName) const;

    void failed(const QString &loginName);
    void succeeded(const QString &loginName);

    void setClock(Clock clock);

    // The process's throttle, shared by every sign-in dialog.
    static LoginThrottle &instance();

private:
    struct State
    {
        int failures = 0;
        qint64 lastFailure = 0;
    };
    static QString keyOf(const QString &loginName);

    Clock m_clock;
    QHash<QString, State> m_states;
};
