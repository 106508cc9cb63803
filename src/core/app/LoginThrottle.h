#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Slows down password guessing: after a few failed sign-ins with one login name, each further
// attempt has to wait longer (1 s, 2 s, 4 s, ... up to 5 minutes); a success forgets the name's
// failures. With a file, the failures outlive a restart of the program: the file holds, per name, a
// hash of the name (never the name, never a password), the count and the time of the last failure.
class LoginThrottle
{
public:
    using Clock = std::function<qint64()>; // milliseconds since the epoch

    static constexpr int FreeAttempts = 3;
    static constexpr qint64 LongestWait = 5 * 60 * 1000;
    // Failures older than this are forgotten.
    static constexpr qint64 Memory = 24 * 60 * 60 * 1000;

    explicit LoginThrottle(Clock clock = {});

    // The wait that follows this many failures in a row, in milliseconds.
    static qint64 delayAfter(int failures);

    // Milliseconds before the next attempt for this login name may be checked; 0 when it may now.
    qint64 remainingWait(const QString &loginName);

    void failed(const QString &loginName);
    void succeeded(const QString &loginName);

    void setClock(Clock clock);
    // Where the failures are kept; empty: in memory only.
    void setFile(const QString &path);

    // The process's throttle, shared by every sign-in dialog, kept in the program's UserInfo folder.
    static LoginThrottle &instance();
    static inline const QString FileName = QStringLiteral("SignInFailures.txt");

private:
    struct State
    {
        int failures = 0;
        qint64 lastFailure = 0;
    };
    static QString keyOf(const QString &loginName);
    void load();
    void save() const;

    Clock m_clock;
    QString m_file;
    QHash<QString, State> m_states;
};
