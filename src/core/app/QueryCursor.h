#pragma once

#include "app/RowSet.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Rows of a statement a store opened, read a batch at a time, so a screen can show the first rows of
// a long list at once and read the rest when it likes. The mapper turns the query's current row into
// the listed columns (it may compute some); without one, the row is taken column by column.
//
// The statement stays open, holding a read lock, until the cursor is at its end, closed or destroyed:
// finish it before writing to the database or backing it up.
class QueryCursor
{
public:
    using RowMapper = std::function<QVariantList(const QSqlQuery &query)>;

    QueryCursor() = default;
    // Stores open the statement (Sql::exec) and hand it over with the columns it lists.
    QueryCursor(QSqlQuery query, QStringList columns, RowMapper mapper = {});

    const QStringList &columns() const { return m_columns; }

    // Up to maxRows further rows; fewer, or none, at the end (the statement is then finished).
    RowSet fetch(int maxRows);
    RowSet fetchAll();
    bool atEnd() const { return m_atEnd; }
    void close();

private:
    QSqlQuery m_query;
    QStringList m_columns;
    RowMapper m_mapper;
    bool m_atEnd = true;
};
