#pragma once

#include "app/DbError.h"
#include "app/RowSet.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QSqlError;
class QSqlRecord;

// Small helpers every store uses on the shared connection. Values always travel as bound
// parameters; a failing statement throws DbError with the engine's text.
namespace Sql {

// The connection every statement runs on, handed over by the one who opened it (the data module):
// its Qt SQL name, the file that error texts name, and the gate a write outside a transaction passes
// first.
struct Connection
{
    QString name;
    std::function<QString()> file;
    std::function<void()> beforeWrite;
};
void setConnection(Connection connection);

QSqlDatabase db();

// How long a statement waits for another station's lock before it gives up (10 s by default).
void setBusyLimit(int milliseconds);
// Told true when a statement starts waiting for a lock and false when the wait is over.
void setWaitHook(std::function<void(bool waiting)> hook);

// The engine's error as the user reads it, naming the database file (DbError::fromEngine).
DbError engineError(const QSqlError &error);

// Prepares, binds (positional "?") and runs one statement. The returned query is positioned
// before the first row and is forward only. While another station holds the database locked, the
// statement is tried again for up to the busy limit, the event loop running meanwhile (without
// user input); then DbError of kind Locked.
QSqlQuery exec(const QString &sql, const QVariantList &values = {});
// As exec, on a query the caller keeps: prepared on the first call and whenever the text or the
// connection changed, then only bound and run again. For statements run page after page.
void execKept(QSqlQuery &query, const QString &sql, const QVariantList &values);

// One statement on a connection of its own (a reader on another thread), with no waiting for locks
// beyond that connection's busy timeout; an empty name runs it as exec() on the shared connection.
QSqlQuery execOn(const QString &connection, const QString &sql, const QVariantList &values = {});

// Throws the engine's error when a query's rows stopped on an error (a damaged page) rather than at
// their end: next() answers false either way.
void checkRowsRead(const QSqlQuery &query);

// A result's column names as the statement (or, for "*", the schema) spells them: the server gives
// every unquoted name in lower case.
QStringList columnNames(const QSqlRecord &record, const QString &sql);

// The first column of the first row, or a null variant when there is no row.
QVariant scalar(const QString &sql, const QVariantList &values = {});

// Every row of a query, read into memory.
RowSet rows(const QString &sql, const QVariantList &values = {});

// "Largest existing + 1": MAX of the key column (optionally under a condition) plus one,
// 1 on an empty table or when the largest key is empty. A largest key that is out of range (data
// made elsewhere) throws DbError with the user's message rather than proposing a wrong number.
qint64 nextNumber(const QString &table, const QString &keyColumn, const QString &where = {},
                  const QVariantList &values = {});

// True while a Transaction guard is open on the shared connection.
bool inTransaction();

// Rolls back whatever transaction is open; used by the error boundary and the guard below.
void rollbackIfOpen();

// Begins the outermost write transaction and takes the engine's write lock, waiting for another
// station for up to the busy limit (the event loop running meanwhile); then DbError of kind Locked.
void beginWrite();

} // namespace Sql

// One unit of work on the shared connection. Guards nest, so a store can call another store's write
// inside its own unit: only the outermost guard begins (Sql::beginWrite) and commits. A guard left
// without commit() (a refusal returned early, or an exception) rolls back when it is the outermost,
// and otherwise marks the unit failed: the outermost then rolls back instead of committing.
class Transaction
{
public:
    Transaction();
    ~Transaction();

    // The outermost guard commits and answers true; on a failed unit it rolls back and answers false.
    // An inner guard only closes itself and answers whether the unit is still whole. A store that
    // calls another store inside its unit checks that store's answer before going on.
    bool commit();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    bool m_open = false;
};
