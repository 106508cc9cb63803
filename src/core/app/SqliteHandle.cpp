#include "app/SqliteHandle.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <cstring>
#include <sqlite3.h>

namespace SqliteHandle {

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

bool fileMoved(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return false;
    int moved = 0;
    return sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

bool readMainFile(const QSqlDatabase &db, qint64 offset, char *buffer, int length, QString *error)
{
    sqlite3 *handle = handleOf(db);
    sqlite3_file *file = nullptr;
    if (!handle || sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods) {
        *error = QStringLiteral("The database file is not open");
        return false;
    }
    const int rc = file->pMethods->xRead(file, buffer, length, offset);
    if (rc != SQLITE_OK) {
        *error = QStringLiteral("Reading the database file failed (%1)").arg(QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    return true;
}

void *engineHandle(const QSqlDatabase &db)
{
    return handleOf(db);
}

void interrupt(void *engineHandle)
{
    if (engineHandle)
        sqlite3_interrupt(static_cast<sqlite3 *>(engineHandle));
}

} // namespace SqliteHandle
