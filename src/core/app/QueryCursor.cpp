#include "app/QueryCursor.h"

#include <limits>
#include <utility>

QueryCursor::QueryCursor(QSqlQuery query, QStringList columns, RowMapper mapper)
    : m_query(std::move(query)), m_columns(std::move(columns)), m_mapper(std::move(mapper)), m_atEnd(false)
{
}

RowSet QueryCursor::fetch(int maxRows)
{
    RowSet rows;
    rows.columns = m_columns;
    const int count = int(m_columns.size());
    while (!m_atEnd && rows.size() < maxRows) {
        if (!m_query.next()) {
            close();
            break;
        }
        if (m_mapper) {
            rows.rows << m_mapper(m_query);
            continue;
        }
        QVariantList row;
        row.reserve(count);
        for (int c = 0; c < count; ++c)
            row << m_query.value(c);
        rows.rows << row;
    }
    return rows;
}

RowSet QueryCursor::fetchAll()
{
    return fetch(std::numeric_limits<int>::max());
}

void QueryCursor::close()
{
    m_atEnd = true;
    m_query.finish();
    m_query = QSqlQuery();
}
