#pragma once

#include "app/RowSet.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>

// Rows of a list statement a store wrote, read a page at a time, so a screen can show the first rows
// of a long list at once and read the rest when it likes. The mapper turns the query's current row
// into the listed columns (it may compute some); without one, the row is taken column by column.
//
// A store hands over a Statement: every page is then a short statement of its own that continues
// after the sort keys of the last row read (keyset paging) and is finished before fetch returns, so
// no read lock stays on the file between pages. The same cursor sorts by a listed field and finds a
// text in SQL. The older form takes an executed query and holds it open until its end.
class QueryCursor
{
public:
    using RowMapper = std::function<QVariantList(const QSqlQuery &query)>;

    struct Statement
    {
        QString columns; // the select list the mapper reads by position
        QString from;    // " FROM ..." with its joins
        QString where;   // the condition without WHERE; empty for every row
        QVariantList values;
        // The order: SQL expressions, all ascending or all descending; the last is unique among the
        // rows (a rowid), so that a page can continue after exactly one row.
        QStringList keys;
        bool descending = false;
        // The listed fields a header click can sort by, each with its SQL expressions (the unique key
        // is added after them).
        QHash<QString, QStringList> sortKeys;
        // The text find searches, one SQL expression per listed field.
        QHash<QString, QString> findTexts;
    };

    QueryCursor() = default;
    // Stores open the statement (Sql::exec) and hand it over with the columns it lists.
    QueryCursor(QSqlQuery query, QStringList columns, RowMapper mapper = {});
    QueryCursor(Statement statement, QStringList columns, RowMapper mapper = {});

    const QStringList &columns() const { return m_columns; }

    // Up to maxRows further rows; fewer, or none, at the end.
    RowSet fetch(int maxRows);
    RowSet fetchAll();
    bool atEnd() const { return m_atEnd; }
    void close();

    // Paged cursors: where the next fetch continues (the sort keys of the last row read, empty at
    // the start), and a cursor moved there.
    bool isPaged() const { return m_paged; }
    QVariantList position() const { return m_position; }
    void setPosition(const QVariantList &position);

    // Paged cursors: steps over up to maxRows further rows reading only their sort keys, and gives the
    // position before every `every` rows of them (before the first, the every-th, ...); the cursor
    // moves past them. Returns how many rows it stepped over; fewer than maxRows means the end. A list
    // learns its length and where each page begins this way without reading the rows themselves.
    int skip(int maxRows, int every, QList<QVariantList> *starts);

    // Paged cursors: how many rows the whole statement gives (a statement of its own), on the shared
    // connection or on the named one.
    int count(const QString &connection = QString()) const;

    // Paged cursors: the same statement and position without the shared connection's prepared
    // statements, to hand to another thread.
    QueryCursor detached() const;
    // Paged cursors: fetch() runs its statements on the named connection (a thread's own) instead of
    // the shared one.
    void setConnection(const QString &connection) { m_connection = connection; }
    // Paged cursors: the prepared statements of the shared connection, by their text. A list that
    // keeps them from one cursor to the next (a new period, a sort, the list opened again) prepares
    // each of its statements once instead of at every opening.
    using Statements = std::shared_ptr<QHash<QString, QSqlQuery>>;
    Statements statements() const { return m_kept; }
    void setStatements(const Statements &kept);
    // Paged cursors, on the named connection (a thread's own): steps over the rows after the position
    // (in reverse order when backward), reading a flag per row in statements of some thousand rows, and
    // gives the offset of the first row from `skipRows` on where one of `fields` holds `foldedText`.
    // -1 when none does within `limit` rows (negative: to the end), or once `stop` is set. `scanned`
    // counts the rows stepped over, for a progress display. With `starts`, as skip() gives them: the
    // position before every `every` rows stepped over, so a list learns where its pages begin from
    // the search.
    qint64 findFirst(const QString &connection, const QStringList &fields, const QString &foldedText,
                     bool backward, qint64 skipRows, qint64 limit, const std::atomic_bool &stop,
                     std::atomic<qint64> &scanned, int every = 0, QList<QVariantList> *starts = nullptr) const;

    bool canSortBy(const QString &field) const;
    // The same rows ordered by a listed field (ties in the unique key's order), at the start.
    QueryCursor sortedBy(const QString &field, bool descending) const;

    // The SQL that folds a text expression the way SearchText::fold folds a text (digits, yeh and
    // kaf, ASCII letter case). Given the folded text searched for, only the folds that can make a
    // match: a row's Arabic yeh matters only to a text that has the Persian one.
    static QString foldSql(const QString &expression, const QString &foldedNeedle = QString());
    // A " WHERE ..." clause as a Statement's condition.
    static QString conditionOf(const QString &whereClause);

private:
    struct Part
    {
        QString condition;
        QVariantList values;
    };
    QList<Part> partsAfter(const QVariantList &position, bool descending) const;
    QString selectSql(const QString &select, const Part &part, bool descending) const;
    QString findSql(const QStringList &fields, const QString &foldedText) const;

    std::shared_ptr<QSqlQuery> m_query; // the older form's open statement
    // Paged form: each page's statements, prepared once and run again for the next page.
    std::shared_ptr<QHash<QString, QSqlQuery>> m_kept = std::make_shared<QHash<QString, QSqlQuery>>();
    Statement m_statement;
    QStringList m_columns;
    RowMapper m_mapper;
    QString m_connection; // empty: the shared one
    QVariantList m_position;
    bool m_paged = false;
    bool m_atEnd = true;
};
