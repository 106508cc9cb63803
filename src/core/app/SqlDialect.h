#pragma once

#include "app/DbError.h"

#include <QString>

// Everything that is particular to the database engine the program runs on (SQLite, one file):
// driver and connection options, the statements a connection starts with, locks, checks of the
// file, the schema's column types and how the engine's errors read. The stores write standard SQL
// with bound values; a second engine is a second set of these answers.
namespace SqlDialect {

QString driver();
// Options of the program's own connection, and of a second, read-only one on the same file (the
// start-up check, the backup), which may wait longer for a lock.
QString connectOptions();
QString readOnlyConnectOptions();
// Run once on a new connection: durability, and a first read that shows a file which is no database.
QStringList openStatements();

// A write transaction that takes the write lock at once, so two stations never deadlock half-way.
QString beginWrite();
// The largest value of a key column, for "largest + 1" (where: an optional condition).
QString largestKey(const QString &table, const QString &column, const QString &where);

// Checks of the file's pages: quick (every start) and full (a foreign file before a restore).
QString quickCheck();
QString integrityCheck();
QString pageCount();
QString pageSize();

// The column types of the schema.
QString numberType();
QString textType(const QString &column, int length);
QString longTextType();
QString imageType();

// What an engine error means, from its text and native code.
DbError::Kind classify(const QString &engineText, const QString &nativeCode);

} // namespace SqlDialect
