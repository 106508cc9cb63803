#pragma once

#include "app/RowSet.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

// Small helpers every store uses on the shared connection. Values always travel as bound
// parameters; a failing statement throws DbError with the engine's text.
namespace Sql {

QSqlDatabase db();

// Prepares, binds (positional "?") and runs one statement. The returned query is positioned
// before the first row and is forward only.
QSqlQuery exec(const QString &sql, const QVariantList &values = {});

// The first column of the first row, or a null variant when there is no row.
QVariant scalar(const QString &sql, const QVariantList &values = {});

// Every row of a query, read into memory.
RowSet rows(const QString &sql, const QVariantList &values = {});

// "Largest existing + 1": MAX of the key column (optionally under a condition) plus one,
// 1 on an empty table or when the largest key is empty.
qint64 nextNumber(const QString &table, const QString &keyColumn, const QString &where = {},
                  const QVariantList &values = {});

// True while a Transaction guard is open on the shared connection.
bool inTransaction();

// Rolls back whatever transaction is open; used by the error boundary and the guard below.
void rollbackIfOpen();

} // namespace Sql

// One unit of work on the shared connection. Guards nest, so a store can call another store's write
// inside its own unit: only the outermost guard begins (BEGIN IMMEDIATE) and commits. A guard left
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
