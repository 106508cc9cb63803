#pragma once

#include <QString>

// A thread's own read-only connection to the database, for reading a long list away from the
// window's thread; removed when it goes. Throws DbError when it cannot open.
class ReaderConnection
{
public:
    // prefix names the connection ("kvSearch1"), so a log tells the readers apart.
    ReaderConnection(const QString &databaseFile, const QString &prefix);
    ~ReaderConnection();
    ReaderConnection(const ReaderConnection &) = delete;
    ReaderConnection &operator=(const ReaderConnection &) = delete;

    const QString &name() const { return m_name; }

private:
    QString m_name;
};
