#pragma once

#include "app/PageWindow.h"
#include "app/QueryCursor.h"
#include "app/RowSet.h"
#include "widgets/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>

class QueryCursorSearch;

// The model behind every grid: rows held in memory as they came from the query (one QVariantList per
// row, in the order of `fields`), shown through the grid's columns. A grid column names a field (or
// none: it is then known by its position); a field the rows lack shows empty until written. Nothing
// is allocated per cell: the text is made when a cell is drawn.
//
// With no rows the model can show one blank row (as the lists always did): actions then find an empty
// code in the current row and do nothing. isBlankRow() tells it apart.
//
// Long lists can come in batches: appendRows() adds rows at the end, and a batch source set with
// setBatchSource() is asked for the next batch whenever the view scrolls near the end (fetchMore).
//
// A list of any length comes from a paged cursor (setCursor): a PageWindow reads it a page at a time
// and keeps only a window of pages in memory; a page scrolled away is read again from where it began
// when the view comes back to it. Sorting and finding then run in SQL (QueryCursor), never over rows
// in memory.
class RowTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the row's value of the key field, any column
        ValueRole,                  // the cell's stored value (EditRole gives the same)
    };
    // Gives at most maxRows further rows (in the order of the model's fields); fewer means the end.
    using BatchSource = std::function<QList<QVariantList>(int maxRows)>;

    explicit RowTableModel(QObject *parent = nullptr);
    ~RowTableModel() override;

    void setColumns(const GridColumns &columns);
    const GridColumns &columns() const { return m_columns; }
    // The field whose value KeyRole gives; the first column's field unless set.
    void setKeyField(const QString &field);
    QString keyField() const;

    // Replaces every row. The row set's column names become the model's fields.
    void setRows(RowSet rows);
    // The row layout: the row set's columns, then the fields of grid columns the rows lack.
    QStringList fields() const { return m_fields; }
    void setFields(const QStringList &fields);

    void appendRows(QList<QVariantList> rows);
    // Appends one row; missing values are null.
    void appendRow(const QVariantList &values = {});
    // Inserts one row before `row` (at the end when row is the row count); missing values are null.
    void insertRowAt(int row, const QVariantList &values = {});
    void removeRowAt(int row);
    void clear();
    void setBatchSource(const BatchSource &source, int batchSize = 2000);
    // Replaces every row by a paged cursor's (its columns become the fields); the first page at once.
    void setCursor(QueryCursor cursor, int pageRows, int keptPages = 40);
    bool isPaged() const { return m_pages.isActive(); }
    // Pages whose rows are in memory now.
    int loadedPages() const { return m_pages.loadedPages(); }

    // The whole list as it is shown (its order and sort), for reading it through elsewhere: a paged
    // list's cursor at its first row (no rows), or else every row in memory, the rest of a batched
    // list read first (shared, not copied).
    struct Snapshot
    {
        QueryCursor cursor;
        QList<QVariantList> rows;
        bool paged = false;
    };
    Snapshot snapshot();

    void setBlankRowWhenEmpty(bool blank);
    bool isBlankRow(int row) const { return row == 0 && m_rows.isEmpty() && m_blankRow; }
    int dataRowCount() const { return int(m_rows.size()); }

    int columnOfField(const QString &field) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const;
    QString text(int row, int column) const; // as the cell shows it
    QVariantList rowValues(int row) const;
    // Stores a value without the edit signal (the program's own writes).
    bool setValue(int row, int column, const QVariant &value);
    bool setValue(int row, const QString &field, const QVariant &value);

    // Lists in memory: the first cell after (or before) `from` whose shown text contains `what`,
    // folded for Persian (SearchText), over the given columns, wrapping round the end; `from` itself
    // is tried last, or first when includeFrom. Invalid when nothing matches. Loads every batch first.
    QModelIndex find(const QString &what, const QModelIndex &from, bool forward, bool includeFrom,
                     const QList<int> &columns);

    // Paged lists: looks for the next (previous) row whose fields hold the text, in SQL on a thread
    // of its own (QueryCursorSearch), and answers with findFinished; the list stays usable meanwhile
    // and learns its length toward the search as it goes. A new search, cancelFind() or a new list
    // stops the one running.
    void startFind(const QString &what, const QModelIndex &from, bool forward, bool includeFrom,
                   const QList<int> &columns);
    void cancelFind();
    bool isFinding() const { return m_findRunning; }
    // Rows searched so far by the running search.
    qint64 findScanned() const;

    // Formats a stored value the way a column of that format shows it.
    static QString format(const QVariant &value, GridColumn::Format format);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A user's edit: stores the value and emits cellCommitted.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Numbers as numbers when every value of the column is one, else text in Persian order; empty
    // values first. Stable, so equal values keep their order. A paged list is read anew in the
    // order of the column's SQL expression (QueryCursor::sortedBy); a column without one stays.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    void cellCommitted(int row, int column, const QVariant &value);
    // A search of startFind ended: the cell found (invalid when none), or stopped before it ended.
    void findFinished(const QModelIndex &found, bool stopped);

private:
    void mapColumns();
    int fieldIndex(int column) const;
    void fetchAll();
    void resetPaging();
    // Paged lists: makes sure the row's page is in memory, reading it again when it was dropped.
    void ensureRow(int row) const;
    void learnPages(int firstPage, const QList<QVariantList> &starts);
    void findStep();
    void endFind(int row);

    GridColumns m_columns;
    QStringList m_fields;
    QList<int> m_fieldOfColumn;
    QString m_keyField;
    mutable QList<QVariantList> m_rows;
    bool m_blankRow = false;
    BatchSource m_source;
    int m_batchSize = 2000;

    // Paged lists: rows of dropped pages are empty lists in m_rows.
    mutable PageWindow m_pages;
    bool m_resetting = false; // a reset or a page is being announced

    // The search of startFind: running on its thread, then the list stepping on to the row found.
    std::unique_ptr<QueryCursorSearch> m_search;
    bool m_findRunning = false;
    int m_findRow = -1; // the row found, while the list learns its length up to it
    int m_findColumn = 0;
};
