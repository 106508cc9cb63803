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

// True when the connection is inside an open transaction. Probes with BEGIN, which SQLite refuses
// inside a transaction, and undoes the probe at once.
bool inTransaction();

// Rolls back whatever transaction is open; used by the error boundary and the guard below.
void rollbackIfOpen();

} // namespace Sql

// Opens a transaction on the shared connection and rolls it back unless commit() was called.
class Transaction
{
public:
    Transaction();
    ~Transaction();
    void commit();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    bool m_open = false;
};
