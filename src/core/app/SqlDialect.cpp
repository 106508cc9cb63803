#include "app/SqlDialect.h"

#include <QStringList>

namespace SqlDialect {

QString driver()
{
    return QStringLiteral("QSQLITE");
}

QString connectOptions()
{
    // A short engine wait: the program waits out a lock itself (Sql), with the window painting.
    return QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=50");
}

QString readOnlyConnectOptions()
{
    return QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000");
}

QStringList openStatements()
{
    // Every committed change reaches the file before the call returns; the journal stays the
    // default rollback journal so the one file is always the whole database. SQLite opens lazily:
    // a file that is no database shows only at the first read.
    return {QStringLiteral("PRAGMA synchronous = FULL"), QStringLiteral("SELECT COUNT(*) FROM sqlite_master")};
}

QString beginWrite()
{
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString largestKey(const QString &table, const QString &column, const QString &where)
{
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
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
    return QStringLiteral("REAL");
}

QString textType(const QString &column, int length)
{
    // Text compares without letter case, as the program's users expect of names and codes.
    return QStringLiteral("TEXT COLLATE NOCASE CHECK (length(%1) <= %2)").arg(column).arg(length);
}

QString longTextType()
{
    return QStringLiteral("TEXT COLLATE NOCASE");
}

QString imageType()
{
    return QStringLiteral("BLOB");
}

DbError::Kind classify(const QString &engineText, const QString &nativeCode)
{
    const QString text = engineText.toLower();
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

} // namespace SqlDialect
