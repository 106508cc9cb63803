#pragma once

#include <QByteArray>
#include <QString>

class QSqlDatabase;

// What SQLite offers only through its C interface, called on the Qt driver's own handle. The driver
// links the system's libsqlite3 and so does the program: one copy of SQLite in the process.
namespace SqliteHandle {

// True when the file a connection has open is no longer the one under its path (another station
// renamed a restored database over it). False when the connection is closed or cannot tell.
bool fileMoved(const QSqlDatabase &db);

// Reads `length` bytes at `offset` of the connection's main database file through SQLite's own file
// handle, so no second descriptor is opened on the file (closing one would drop the process's locks
// on it). False with the reason in *error.
bool readMainFile(const QSqlDatabase &db, qint64 offset, char *buffer, int length, QString *error);

// The engine's own handle of an open connection (null when closed), for interrupt() from another
// thread, where the QSqlDatabase itself must not be used.
void *engineHandle(const QSqlDatabase &db);
// Stops the statement that runs on that handle (it fails as interrupted).
void interrupt(void *engineHandle);

} // namespace SqliteHandle
