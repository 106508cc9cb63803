#pragma once

#include <QString>
#include <QVariantList>

struct sqlite3;

// The baseline of the benchmarks: a statement run straight on SQLite's C API, on a connection of
// its own. Only the bench programs do this; the program itself goes through Qt SQL alone. The
// Qt driver on this system uses the same shared libsqlite3, so both sides run the same engine.
class RawSqlite
{
public:
    enum Mode
    {
        ReadOnly,
        ReadWrite
    };
    // Throws DbError when it cannot open. A read-write connection writes as the program does:
    // synchronous FULL, the rollback journal, a busy timeout.
    explicit RawSqlite(const QString &databaseFile, Mode mode = ReadOnly);
    ~RawSqlite();
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    // Prepares and binds the statement ("?" placeholders), steps through up to limit rows (all when
    // negative) and reads every column in its stored type, as a reader of the rows would.
    qint64 readAll(const QString &sql, const QVariantList &values = {}, qint64 limit = -1);

    // Runs statements without rows ("BEGIN; DELETE ...; COMMIT" needs one call each), values bound.
    void exec(const QString &sql, const QVariantList &values = {}) { readAll(sql, values); }

    // Opening as the program does: a read-write connection, the synchronous pragma and the schema
    // read that the first statement needs; closed again.
    static void openAndClose(const QString &databaseFile);

private:
    sqlite3 *m_db = nullptr;
};
