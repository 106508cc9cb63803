#include "app/SqlDialect.h"

#include <QStringList>

namespace SqlDialect {

namespace {
bool server = false;

// Any number, the same on every station: the one lock every writing transaction on the server takes.
const QString WriteLockKey = QStringLiteral("7204551");
} // namespace

void useServer(bool onServer)
{
    server = onServer;
}

bool onServer()
{
    return server;
}

QString driver()
{
    return server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

QString connectOptions()
{
    // A short engine wait: the program waits out a lock itself (Sql), with the window painting.
    // The server waits for a row lock of a single statement on its own.
    return server ? QStringLiteral("connect_timeout=10") : QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=50");
}

QString readOnlyConnectOptions()
{
    return server ? QStringLiteral("connect_timeout=10")
                  : QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000");
}

QStringList openStatements()
{
    if (server)
        // A statement waits at most ten seconds for another station's row; the program's own waits
        // are for the write lock (tryWriteLock), with the window painting.
        // Notices ("already exists, skipping") are not the user's business.
        return {QStringLiteral("SELECT set_config('lock_timeout', '10s', false)"),
                QStringLiteral("SELECT set_config('client_min_messages', 'warning', false)")};
    // Every committed change reaches the file before the call returns; the journal stays the
    // default rollback journal so the one file is always the whole database. SQLite opens lazily:
    // a file that is no database shows only at the first read.
    return {QStringLiteral("PRAGMA synchronous = FULL"), QStringLiteral("SELECT COUNT(*) FROM sqlite_master")};
}

QStringList schemaPreamble()
{
    // Text that compares without letter case; a trusted extension the database's owner may add.
    if (server)
        return {QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")};
    return {};
}

QString beginWrite()
{
    return server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString tryWriteLock()
{
    return server ? QStringLiteral("SELECT pg_try_advisory_xact_lock(%1)").arg(WriteLockKey) : QString();
}

QString largestKey(const QString &table, const QString &column, const QString &where)
{
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

QString rowKey(const QString &table)
{
    // The server's row address follows the order rows were stored in until a row is changed; it
    // only parts rows that share every other key.
    return table + (server ? QStringLiteral(".ctid") : QStringLiteral(".rowid"));
}

bool isRowKey(const QString &column)
{
    return column.endsWith(QLatin1String("rowid")) || column.endsWith(QLatin1String("ctid"));
}

QString sortDirection(bool descending)
{
    // SQLite's own order; the server puts empty values the other way unless told.
    if (server)
        return descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST");
    return descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
}

QString indexColumns(const QStringList &columns)
{
    if (!server)
        return columns.join(QStringLiteral(", "));
    return columns.join(QStringLiteral(" NULLS FIRST, ")) + QStringLiteral(" NULLS FIRST");
}

QString catalogName(const QString &table)
{
    return server ? table.toLower() : table;
}

QString findText(const QString &text)
{
    return (server ? QStringLiteral("strpos(%1, ?) > 0") : QStringLiteral("instr(%1, ?) > 0")).arg(text);
}

QString fieldSeparator()
{
    return server ? QStringLiteral(" || chr(1) || ") : QStringLiteral(" || char(1) || ");
}

QString wholeNumberText(const QString &expression)
{
    if (server)
        return QStringLiteral("CAST(CAST(trunc(%1) AS BIGINT) AS TEXT)").arg(expression);
    return QStringLiteral("CAST(CAST(%1 AS INTEGER) AS TEXT)").arg(expression);
}

QString quickCheck()
{
    return QStringLiteral("PRAGMA quick_check");
}

QString integrityCheck()
{
    return QStringLiteral("PRAGMA integrity_check");
}

QString pageCount()
{
    return QStringLiteral("PRAGMA page_count");
}

QString pageSize()
{
    return QStringLiteral("PRAGMA page_size");
}

QString numberType()
{
    return server ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
}

QString textType(const QString &column, int length)
{
    // Text compares without letter case, as the program's users expect of names and codes.
    if (server)
        return QStringLiteral("CITEXT CHECK (length(%1) <= %2)").arg(column).arg(length);
    return QStringLiteral("TEXT COLLATE NOCASE CHECK (length(%1) <= %2)").arg(column).arg(length);
}

QString longTextType()
{
    return server ? QStringLiteral("CITEXT") : QStringLiteral("TEXT COLLATE NOCASE");
}

QString imageType()
{
    return server ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
}

namespace {

// The server's SQLSTATE codes (nativeCode) by class.
DbError::Kind classifyServer(const QString &text, const QString &code)
{
    // Lock wait over, serialization failure, deadlock: another station's work came first.
    if (code == QLatin1String("55P03") || code == QLatin1String("40001") || code == QLatin1String("40P01"))
        return DbError::Locked;
    if (code == QLatin1String("25006") || code == QLatin1String("42501"))
        return DbError::ReadOnly;
    if (code == QLatin1String("53100"))
        return DbError::DiskFull;
    if (code.startsWith(QLatin1String("XX")) && code != QLatin1String("XX000"))
        return DbError::Damaged;
    if (code == QLatin1String("42P01") || code == QLatin1String("42703"))
        return DbError::MissingSchema;
    if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("28")) ||
        code == QLatin1String("3D000") || code.startsWith(QLatin1String("57P")) ||
        text.contains(QLatin1String("could not connect")) || text.contains(QLatin1String("connection to server")))
        return DbError::CannotOpen;
    return DbError::Other;
}

} // namespace

DbError::Kind classify(const QString &engineText, const QString &nativeCode)
{
    const QString text = engineText.toLower();
    if (server)
        return classifyServer(text, nativeCode.trimmed().toUpper());
    // SQLite's primary result codes: 5 busy, 6 locked, 8 read-only, 11 corrupt, 13 full, 14 cannot
    // open, 26 not a database.
    const int code = nativeCode.toInt();
    if (code == 5 || code == 6 || text.contains(QLatin1String("database is locked")) ||
        text.contains(QLatin1String("database table is locked")))
        return DbError::Locked;
    if (code == 8 || text.contains(QLatin1String("readonly")) || text.contains(QLatin1String("read-only")))
        return DbError::ReadOnly;
    if (code == 13 || text.contains(QLatin1String("disk is full")) || text.contains(QLatin1String("no space")))
        return DbError::DiskFull;
    if (code == 26 || text.contains(QLatin1String("not a database")))
        return DbError::NotADatabase;
    if (code == 11 || text.contains(QLatin1String("malformed")) || text.contains(QLatin1String("corrupt")))
        return DbError::Damaged;
    if (text.contains(QLatin1String("no such table")) || text.contains(QLatin1String("no such column")) ||
        text.contains(QLatin1String("has no column named")))
        return DbError::MissingSchema;
    if (code == 14 || text.contains(QLatin1String("unable to open")))
        return DbError::CannotOpen;
    return DbError::Other;
}

QString cannotOpenText(const QString &name)
{
    if (server)
        return QStringLiteral("اتصال به پایگاه داده «%1» روی سرور برقرار نشد. روشن بودن سرور، نشانی، نام کاربر و "
                              "گذرواژه (PGPASSWORD یا فایل pgpass) را بررسی کنید.")
            .arg(name);
    return QStringLiteral("پایگاه داده «%1» باز نشد. وجود فایل و اجازه دسترسی به آن را بررسی کنید.").arg(name);
}

} // namespace SqlDialect
