#pragma once

#include "app/DbError.h"

#include <QString>

// Everything that is particular to the database engine the program runs on (SQLite, one file, or a
// PostgreSQL server that several stations share): driver and connection options, the statements a
// connection starts with, locks, checks of the file, the schema's column types, sort and row order and
// how the engine's errors read. The stores write standard SQL with bound values; each answer here has
// one form per engine.
namespace SqlDialect {

// The engine the shared connection runs on; the file until the data module opens a server.
void useServer(bool server);
bool onServer();

QString driver();
// Options of the program's own connection, and of a second, read-only one on the same file (the
// start-up check, the backup), which may wait longer for a lock.
QString connectOptions();
QString readOnlyConnectOptions();
// Run once on a new connection: durability, and a first read that shows a file which is no database.
QStringList openStatements();
// Run once before the tables of a new database are made.
QStringList schemaPreamble();

// A write transaction that takes the write lock at once, so two stations never deadlock half-way.
QString beginWrite();
// On the server every writing transaction then takes one lock of the whole database: writes queue as
// they do on the file, so "largest + 1" and the re-check of a fill's orders see every committed
// write. A statement answering true once the lock is held, false while another station holds it;
// empty where beginWrite() already locked.
QString tryWriteLock();
// The largest value of a key column, for "largest + 1" (where: an optional condition).
QString largestKey(const QString &table, const QString &column, const QString &where);

// Checks of the file's pages: quick (every start) and full (a foreign file before a restore).
QString quickCheck();
QString integrityCheck();
QString pageCount();
QString pageSize();

// A column that orders rows the way they were stored, for a stable last key of a list's order and
// for "the last stored row" (table: the table's name or alias).
QString rowKey(const QString &table);
bool isRowKey(const QString &column);
// A sort direction with empty values first when ascending and last when descending, on both engines.
QString sortDirection(bool descending);
// An index's column list, so that the index serves sortDirection() both ways.
QString indexColumns(const QStringList &columns);
// A table's name as the engine's catalogue holds it, for QSqlDatabase::record(): PostgreSQL folds the
// unquoted names of the statements to lower case, and Qt's driver does not.
QString catalogName(const QString &table);
// A search of a list's text: true where `text` holds the bound needle; and what goes between the
// fields of one row's text, so a match never spans two of them.
QString findText(const QString &text);
QString fieldSeparator();
// A number as whole-number text ("12" of 12.0), for searching a list's numbers as text.
QString wholeNumberText(const QString &expression);

// The column types of the schema.
QString numberType();
QString textType(const QString &column, int length);
QString longTextType();
QString imageType();

// What an engine error means, from its text and native code.
DbError::Kind classify(const QString &engineText, const QString &nativeCode);
// The message for a database that does not open (name: the file or the server's description).
QString cannotOpenText(const QString &name);

} // namespace SqlDialect
