#pragma once

#include <QString>

// A read-only connection of its own to the shared connection's database, for a thread that reads
// while the window's thread goes on (a search, an export, the dashboard): opened under a name no other
// connection has, closed and removed when the object goes. Create and destroy it on the thread that
// uses it.
class ReaderConnection
{
public:
    // prefix names the connection ("kvSearch1"), so a log tells the readers apart. Throws DbError with
    // the engine's text when the connection does not open.
    explicit ReaderConnection(const QString &databaseFile, const QString &prefix = QStringLiteral("kvReader"));
    ~ReaderConnection();

    ReaderConnection(const ReaderConnection &) = delete;
    ReaderConnection &operator=(const ReaderConnection &) = delete;

    const QString &name() const { return m_name; }

private:
    QString m_name;
};
