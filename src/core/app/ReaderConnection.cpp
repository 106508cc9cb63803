/*
 * Opens a read-only connection under a fresh name and removes it again on failure or when the
 * object goes.
 */
#include "app/ReaderConnection.h"

#include "app/DataModule.h"
#include "app/DbError.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <atomic>

ReaderConnection::ReaderConnection(const QString &databaseFile, const QString &prefix)
{
    static std::atomic<int> counter{0};
    m_name = prefix + QString::number(++counter);
    QSqlDatabase db = AddReaderConnection(m_name, databaseFile);
    if (!db.open()) {
        const QString text = db.lastError().text();
        // The handle is released before removeDatabase, which needs no copy of the connection left
        // in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(text);
    }
}

ReaderConnection::~ReaderConnection()
{
    // Passing false looks the connection up without opening it again.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}
