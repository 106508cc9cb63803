#include "app/QueryCursor.h"

#include "app/Sql.h"
#include "app/SqlDialect.h"

#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <limits>
#include <utility>

QueryCursor::QueryCursor(QSqlQuery query, QStringList columns, RowMapper mapper)
    : m_query(std::make_shared<QSqlQuery>(std::move(query))), m_columns(std::move(columns)), m_mapper(std::move(mapper)), m_atEnd(false)
{
}

QueryCursor::QueryCursor(Statement statement, QStringList columns, RowMapper mapper)
    : m_statement(std::move(statement)), m_columns(std::move(columns)), m_mapper(std::move(mapper)),
      m_paged(true), m_atEnd(false)
{
}

namespace {

QVariantList mapped(const QSqlQuery &query, int count, const QueryCursor::RowMapper &mapper)
{
    if (mapper)
        return mapper(query);
    QVariantList row;
    row.reserve(count);
    for (int c = 0; c < count; ++c)
        row << query.value(c);
    return row;
}

// One statement on a connection other than the shared one, prepared once and run again for the
// next page.
void execOnKept(const QString &connection, QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    bool ok = true;
    if (query.lastQuery() != sql) {
        query = QSqlQuery(QSqlDatabase::database(connection, false));
        query.setForwardOnly(true);
        ok = query.prepare(sql);
    }
    for (int i = 0; ok && i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!ok || !query.exec())
        throw Sql::engineError(query.lastError());
}

} // namespace

// The rows after `position` in the list's order, as conditions that each take a range of an index:
// for keys (a, b, id) and a position (A, B, I), descending, first the rows of a = A and b = B with
// id < I, then a = A and b < B, a = A with an empty b, then a < A, then an empty a. SQLite puts
// empty (NULL) values first in ascending order and last in descending order; a comparison with NULL
// is never true, so empty keys are reached with IS NULL of their own.
QList<QueryCursor::Part> QueryCursor::partsAfter(const QVariantList &position, bool descending) const
{
    const QStringList &keys = m_statement.keys;
    if (position.isEmpty())
        return {Part{}};
    QList<Part> parts;
    const QString after = descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?");
    QStringList prefix;
    QVariantList prefixValues;
    QList<QList<Part>> tails; // each level's parts after its equal-prefix deeper levels
    for (int i = 0; i < keys.size() && i < position.size(); ++i) {
        const QString &key = keys[i];
        const QVariant &value = position[i];
        // A row's address is never empty: no statement for its empty values.
        const bool nullable = !(i == keys.size() - 1 && SqlDialect::isRowKey(key));
        QList<Part> level;
        auto joined = [&prefix](const QString &condition) {
            return (prefix + QStringList{condition}).join(QStringLiteral(" AND "));
        };
        if (value.isNull()) {
            if (!descending)
                level << Part{joined(key + QStringLiteral(" IS NOT NULL")), prefixValues};
            prefix << key + QStringLiteral(" IS NULL");
        } else {
            level << Part{joined(key + after), prefixValues + QVariantList{value}};
            if (descending && nullable)
                level << Part{joined(key + QStringLiteral(" IS NULL")), prefixValues};
            prefix << key + QStringLiteral(" = ?");
            prefixValues << value;
        }
        tails << level;
    }
    // Deepest level first: the rows that share the longest prefix with the position come next.
    for (qsizetype i = tails.size() - 1; i >= 0; --i)
        parts << tails[i];
    return parts;
}

QString QueryCursor::selectSql(const QString &select, const Part &part, bool descending) const
{
    // The page's condition first: where it and the list's condition both bound the same column (a
    // period's last day, the page's last date), SQLite takes the first bound it meets for the index
    // range and merely checks the other, so the other way round every page would step over all the
    // rows before it.
    QStringList conditions;
    if (!part.condition.isEmpty())
        conditions << part.condition;
    if (!m_statement.where.isEmpty())
        conditions << QLatin1Char('(') + m_statement.where + QLatin1Char(')');
    QString sql = QStringLiteral("SELECT ") + select + m_statement.from;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    const QString direction = SqlDialect::sortDirection(descending);
    sql += QStringLiteral(" ORDER BY ") + m_statement.keys.join(direction + QStringLiteral(", ")) + direction +
           QStringLiteral(" LIMIT ?");
    return sql;
}

RowSet QueryCursor::fetch(int maxRows)
{
    RowSet rows;
    rows.columns = m_columns;
    const int count = int(m_columns.size());
    if (!m_paged) {
        while (!m_atEnd && m_query && rows.size() < maxRows) {
            if (!m_query->next()) {
                Sql::checkRowsRead(*m_query);
                close();
                break;
            }
            rows.rows << mapped(*m_query, count, m_mapper);
        }
        return rows;
    }
    if (m_atEnd || maxRows <= 0)
        return rows;
    const QString select = m_statement.columns + QStringLiteral(", ") + m_statement.keys.join(QStringLiteral(", "));
    const int keyCount = int(m_statement.keys.size());
    for (const Part &part : partsAfter(m_position, m_statement.descending)) {
        const int wanted = maxRows - int(rows.size());
        const QString sql = selectSql(select, part, m_statement.descending);
        QSqlQuery &query = (*m_kept)[sql];
        const QVariantList values = part.values + m_statement.values + QVariantList{wanted};
        if (m_connection.isEmpty())
            Sql::execKept(query, sql, values);
        else
            execOnKept(m_connection, query, sql, values);
        const int keyAt = query.record().count() - keyCount;
        int got = 0;
        while (query.next()) {
            rows.rows << mapped(query, count, m_mapper);
            m_position.resize(keyCount);
            for (int k = 0; k < keyCount; ++k)
                m_position[k] = query.value(keyAt + k);
            ++got;
        }
        Sql::checkRowsRead(query);
        query.finish();
        if (got == wanted)
            return rows; // full: more may follow
    }
    m_atEnd = true;
    return rows;
}

int QueryCursor::skip(int maxRows, int every, QList<QVariantList> *starts)
{
    if (!m_paged || m_atEnd || maxRows <= 0)
        return 0;
    every = qMax(1, every);
    const QString select = m_statement.keys.join(QStringLiteral(", "));
    const int keyCount = int(m_statement.keys.size());
    int stepped = 0;
    for (const Part &part : partsAfter(m_position, m_statement.descending)) {
        const int wanted = maxRows - stepped;
        const QString sql = selectSql(select, part, m_statement.descending);
        QSqlQuery &query = (*m_kept)[sql];
        Sql::execKept(query, sql, part.values + m_statement.values + QVariantList{wanted});
        // Written in place: only a page's start, kept in *starts, costs a copy.
        QVariantList &last = m_position;
        int got = 0;
        while (query.next()) {
            if (stepped % every == 0)
                starts->append(last);
            last.resize(keyCount);
            for (int k = 0; k < keyCount; ++k)
                last[k] = query.value(k);
            ++stepped;
            ++got;
        }
        Sql::checkRowsRead(query);
        query.finish();
        if (got == wanted)
            return stepped; // more may follow
    }
    m_atEnd = true;
    return stepped;
}

namespace {

// Rows per statement of a search on its own thread: long enough that starting a statement costs
// nothing, short enough that another station's save waits a moment at most.
constexpr int SearchStatementRows = 20000;

} // namespace

int QueryCursor::count(const QString &connection) const
{
    if (!m_paged)
        return -1;
    QString sql = QStringLiteral("SELECT count(*)") + m_statement.from;
    if (!m_statement.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_statement.where;
    if (connection.isEmpty())
        return Sql::scalar(sql, m_statement.values).toInt();
    QSqlQuery query = Sql::execOn(connection, sql, m_statement.values);
    return query.next() ? query.value(0).toInt() : 0;
}

QueryCursor QueryCursor::detached() const
{
    QueryCursor copy = *this;
    copy.m_query.reset();
    copy.m_kept = std::make_shared<QHash<QString, QSqlQuery>>();
    return copy;
}

void QueryCursor::setStatements(const Statements &kept)
{
    if (kept)
        m_kept = kept;
}

qint64 QueryCursor::findFirst(const QString &connection, const QStringList &fields, const QString &foldedText,
                              bool backward, qint64 skipRows, qint64 limit, const std::atomic_bool &stop,
                              std::atomic<qint64> &scanned, int every, QList<QVariantList> *starts) const
{
    const QString test = findSql(fields, foldedText);
    if (!m_paged || test.isEmpty())
        return -1;
    const bool descending = m_statement.descending != backward;
    const QString select = test + QStringLiteral(", ") + m_statement.keys.join(QStringLiteral(", "));
    const int keyCount = int(m_statement.keys.size());
    QVariantList position = m_position;
    qint64 offset = 0;
    if (starts && every > 0)
        starts->append(position);
    else
        starts = nullptr;
    for (;;) {
        bool more = false;
        for (const Part &part : partsAfter(position, descending)) {
            qint64 wanted = SearchStatementRows;
            if (limit >= 0)
                wanted = qMin(wanted, limit - offset);
            if (wanted <= 0)
                return -1;
            const QString sql = selectSql(select, part, descending);
            QSqlQuery query = Sql::execOn(connection, sql,
                                     QVariantList{foldedText} + part.values + m_statement.values +
                                         QVariantList{wanted});
            qint64 got = 0;
            while (query.next()) {
                if (offset >= skipRows && query.value(0).toBool())
                    return offset;
                ++offset;
                ++got;
                if (starts && offset % every == 0) {
                    // The row ends a page: its keys are where the next one begins.
                    QVariantList keys;
                    keys.reserve(keyCount);
                    for (int k = 0; k < keyCount; ++k)
                        keys << query.value(1 + k);
                    starts->append(keys);
                }
                if ((got & 255) == 0) {
                    scanned.fetch_add(256, std::memory_order_relaxed);
                    if (stop.load(std::memory_order_relaxed))
                        return -1;
                }
                if (got == wanted) {
                    // The statement's last row: the next one continues after it.
                    position.resize(keyCount);
                    for (int k = 0; k < keyCount; ++k)
                        position[k] = query.value(1 + k);
                }
            }
            scanned.fetch_add(got & 255, std::memory_order_relaxed);
            if (got == wanted) {
                more = true;
                break;
            }
        }
        if (!more || stop.load())
            return -1;
    }
}

RowSet QueryCursor::fetchAll()
{
    return fetch(std::numeric_limits<int>::max());
}

void QueryCursor::close()
{
    m_atEnd = true;
    if (m_query) {
        m_query->finish();
        m_query.reset();
    }
}

void QueryCursor::setPosition(const QVariantList &position)
{
    m_position = position;
    m_atEnd = !m_paged;
}

bool QueryCursor::canSortBy(const QString &field) const
{
    return m_paged && m_statement.sortKeys.contains(field);
}

QueryCursor QueryCursor::sortedBy(const QString &field, bool descending) const
{
    QueryCursor sorted = *this;
    if (!canSortBy(field))
        return sorted;
    sorted.m_statement.keys = m_statement.sortKeys.value(field) + QStringList{m_statement.keys.last()};
    sorted.m_statement.descending = descending;
    sorted.m_position.clear();
    sorted.m_atEnd = false;
    return sorted;
}

QString QueryCursor::foldSql(const QString &expression, const QString &foldedNeedle)
{
    // The pairs SearchText::fold maps; letter case is ASCII's lower(): the lists hold Persian and
    // digits, and a folded needle has ASCII letters in lower case.
    static const QList<std::pair<QChar, QChar>> pairs = [] {
        QList<std::pair<QChar, QChar>> list = {{QChar(0x064A), QChar(0x06CC)},
                                               {QChar(0x0649), QChar(0x06CC)},
                                               {QChar(0x0643), QChar(0x06A9)}};
        for (char16_t d = 0; d < 10; ++d) {
            list.append({QChar(char16_t(0x06F0 + d)), QChar(char16_t(u'0' + d))});
            list.append({QChar(char16_t(0x0660 + d)), QChar(char16_t(u'0' + d))});
        }
        return list;
    }();
    // Every fold maps one character to one, so a row character can only match the needle as the
    // character it folds to: folds to characters the needle lacks change no match and are left out.
    const bool every = foldedNeedle.isEmpty();
    const bool latin = std::any_of(foldedNeedle.cbegin(), foldedNeedle.cend(),
                                   [](QChar c) { return c.unicode() < 128 && c.isLetter(); });
    QString sql = every || latin ? QStringLiteral("lower(") + expression + QLatin1Char(')') : expression;
    for (const auto &[from, to] : pairs) {
        if (every || foldedNeedle.contains(to))
            sql = QStringLiteral("replace(%1, '%2', '%3')").arg(sql, from, to);
    }
    return sql;
}

QString QueryCursor::findSql(const QStringList &fields, const QString &foldedText) const
{
    QStringList texts;
    for (const QString &field : fields) {
        const QString text = m_statement.findTexts.value(field);
        if (!text.isEmpty())
            texts << QStringLiteral("coalesce(") + text + QStringLiteral(", '')");
    }
    if (texts.isEmpty() || foldedText.isEmpty())
        return QString();
    // One text per row, the fields apart, so that a match never spans two of them.
    return SqlDialect::findText(foldSql(texts.join(SqlDialect::fieldSeparator()), foldedText));
}

QString QueryCursor::conditionOf(const QString &whereClause)
{
    QString condition = whereClause.trimmed();
    if (condition.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive))
        condition.remove(0, 6);
    return condition;
}
