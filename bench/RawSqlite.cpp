#include "RawSqlite.h"

#include "app/DbError.h"

#include <sqlite3.h>

namespace {

QString message(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

volatile quint64 sink; // keeps the column reads from being optimised away

void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DbError(message(db));
}

} // namespace

RawSqlite::RawSqlite(const QString &databaseFile, Mode mode)
{
    const int flags = mode == ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(databaseFile.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = m_db ? message(m_db) : QStringLiteral("cannot open %1").arg(databaseFile);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(text);
    }
    if (mode == ReadWrite) {
        sqlite3_busy_timeout(m_db, 10000);
        readAll(QStringLiteral("PRAGMA synchronous = FULL"));
    }
}

RawSqlite::~RawSqlite()
{
    sqlite3_close(m_db);
}

qint64 RawSqlite::readAll(const QString &sql, const QVariantList &values, qint64 limit)
{
    sqlite3_stmt *stmt = nullptr;
    check(m_db, sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr));
    int index = 1;
    for (const QVariant &value : values) {
        int rc;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
            ++index;
            if (rc != SQLITE_OK) {
                sqlite3_finalize(stmt);
                throw DbError(message(m_db));
            }
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            throw DbError(message(m_db));
        }
        ++index;
    }
    const int columns = sqlite3_column_count(stmt);
    qint64 rows = 0;
    quint64 sum = 0;
    int rc;
    while ((limit < 0 || rows < limit) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                sum += quint64(sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                sum += quint64(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT: {
                const unsigned char *text = sqlite3_column_text(stmt, c);
                sum += quint64(sqlite3_column_bytes(stmt, c)) + (text ? text[0] : 0);
                break;
            }
            case SQLITE_BLOB:
                sum += quint64(sqlite3_column_bytes(stmt, c));
                break;
            default:
                break;
            }
        }
    }
    if (limit < 0 || rows < limit) {
        if (rc != SQLITE_DONE) {
            const QString text = message(m_db);
            sqlite3_finalize(stmt);
            throw DbError(text);
        }
    }
    sqlite3_finalize(stmt);
    sink = sink + sum;
    return rows;
}

void RawSqlite::openAndClose(const QString &databaseFile)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString text = db ? message(db) : databaseFile;
        sqlite3_close(db);
        throw DbError(text);
    }
    sqlite3_busy_timeout(db, 10000);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, "PRAGMA synchronous = FULL; SELECT count(*) FROM sqlite_master", nullptr,
                                nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(error);
        sqlite3_free(error);
        sqlite3_close(db);
        throw DbError(text);
    }
    sqlite3_close(db);
}
