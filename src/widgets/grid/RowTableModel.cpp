/*
 * Table model for the grid: each row is a QVariantList of field values, and each column maps to a
 * field through m_fieldOfColumn. Rows arrive all at once (setRows), in batches from a BatchSource
 * pulled by fetchMore until a short batch ends it, or from a paged QueryCursor whose page starts
 * m_pages tracks while ensureRow fills row contents only when read. Sorting and finding run in
 * memory for the first two and through the cursor for the paged one, where a find runs as a
 * QueryCursorSearch and reports through findFinished. An optional blank row stands in when the
 * list is empty.
 */
#include "widgets/grid/RowTableModel.h"

#include "app/DbError.h"
#include "app/QueryCursorSearch.h"
#include "util/LineMath.h"
#include "util/NumberText.h"
#include "util/SearchText.h"

#include <QCollator>
#include <QLocale>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A zero number is not empty; only null, or text that is nothing but spaces, counts as empty.
bool isEmptyValue(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// The value as a number, from a number or a text that holds one.
bool numberOf(const QVariant &value, double *number)
{
    // Number types convert directly; any other value is parsed from its text, and *number is
    // written even when that fails, so callers must check the result.
    if (isNumberType(value)) {
        *number = value.toDouble();
        return true;
    }
    bool ok = false;
    *number = NumberText::parse(value.toString(), &ok);
    return ok;
}
} // namespace

RowTableModel::RowTableModel(QObject *parent) : QAbstractTableModel(parent) {}

RowTableModel::~RowTableModel() = default;

void RowTableModel::setColumns(const GridColumns &columns)
{
    // A reset, because the column count and every column's field can change.
    beginResetModel();
    m_columns = columns;
    mapColumns();
    endResetModel();
}

void RowTableModel::setFields(const QStringList &fields)
{
    // New fields invalidate the rows, so rows, batch source and paging are all dropped.
    beginResetModel();
    m_fields = fields;
    m_rows.clear();
    m_source = {};
    resetPaging();
    mapColumns();
    endResetModel();
}

void RowTableModel::mapColumns()
{
    // A column whose field the rows lack gets a field of its own at the end of every row, so a screen
    // can still write it (a computed amount, a looked-up name); rows are padded when written.
    m_fieldOfColumn.clear();
    for (int c = 0; c < m_columns.size(); ++c) {
        // A column with no field gets its own name from its position, for example column 3 gets
        // "#3", which no other column can share.
        const QString field = m_columns[c].field.isEmpty() ? QStringLiteral("#%1").arg(c) : m_columns[c].field;
        // A field already present is reused, so two columns naming the same field show and write
        // the same value.
        int f = int(m_fields.indexOf(field));
        if (f < 0) {
            // Rows read earlier are shorter than the new field list; value() returns null past a
            // row's end and setValue pads the row.
            m_fields << field;
            f = int(m_fields.size()) - 1;
        }
        m_fieldOfColumn << f;
    }
}

int RowTableModel::fieldIndex(int column) const
{
    // Any column outside the mapped range gives -1, which every caller treats as no value.
    return column >= 0 && column < m_fieldOfColumn.size() ? m_fieldOfColumn[column] : -1;
}

void RowTableModel::setKeyField(const QString &field)
{
    m_keyField = field;
}

QString RowTableModel::keyField() const
{
    if (!m_keyField.isEmpty())
        return m_keyField;
    // Without an explicit key, the first column's field is the key; with no columns there is none.
    return m_columns.isEmpty() ? QString() : m_columns.first().field;
}

void RowTableModel::setRows(RowSet rows)
{
    beginResetModel();
    // The rowset's own column names become the fields; mapColumns then appends any field a column
    // needs that the rowset lacks.
    m_fields = std::move(rows.columns);
    m_rows = std::move(rows.rows);
    m_source = {};
    resetPaging();
    mapColumns();
    endResetModel();
}

void RowTableModel::appendRows(QList<QVariantList> rows)
{
    if (rows.isEmpty())
        return;
    // While the placeholder row is on screen, the row count is already 1, so the first new row
    // replaces it as a change of row 0 instead of an insertion.
    if (isBlankRow(0)) {
        // The blank row becomes the first real row.
        m_rows.append(rows.takeFirst());
        Q_EMIT dataChanged(index(0, 0), index(0, qMax(0, columnCount() - 1)));
        if (rows.isEmpty())
            return;
    }
    // Example: with 500 rows present and 200 added, rows 500 to 699 are announced as inserted.
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    endInsertRows();
}

void RowTableModel::appendRow(const QVariantList &values)
{
    // Padded to the field count, so every field index has a slot.
    QVariantList row = values;
    while (row.size() < m_fields.size())
        row.append(QVariant());
    appendRows({row});
}

void RowTableModel::insertRowAt(int row, const QVariantList &values)
{
    // A row out of range, including one just past the end, appends instead.
    if (row < 0 || row >= m_rows.size()) {
        appendRow(values);
        return;
    }
    QVariantList added = values;
    while (added.size() < m_fields.size())
        added.append(QVariant());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, added);
    endInsertRows();
}

void RowTableModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Removing the only real row while the blank row is on keeps the count at 1, so it is
    // announced as a change of row 0, not a removal.
    if (m_rows.size() == 1 && m_blankRow) {
        m_rows.clear();
        Q_EMIT dataChanged(index(0, 0), index(0, qMax(0, columnCount() - 1)));
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void RowTableModel::clear()
{
    // Columns and fields stay; only the rows and whatever feeds them are dropped.
    beginResetModel();
    m_rows.clear();
    m_source = {};
    resetPaging();
    endResetModel();
}

void RowTableModel::resetPaging()
{
    // Any find still running is cancelled before the pages it walks are cleared.
    cancelFind();
    m_pages.clear();
}

void RowTableModel::setCursor(QueryCursor cursor, int pageRows, int keptPages)
{
    beginResetModel();
    m_fields = cursor.columns();
    m_rows.clear();
    m_source = {};
    resetPaging();
    m_pages.start(std::move(cursor), pageRows, keptPages);
    // The batch size follows the page size, so startFind's page arithmetic with m_batchSize
    // matches the cursor's pages.
    m_batchSize = m_pages.pageRows();
    mapColumns();
    // A view that asks for more while the reset is being announced gets the first page just after.
    m_resetting = true;
    endResetModel();
    m_resetting = false;
    fetchMore(QModelIndex()); // the first screen at once
}

RowTableModel::Snapshot RowTableModel::snapshot()
{
    Snapshot snapshot;
    // A paged list gives a detached cursor moved back to its start instead of rows; any other list
    // is read to its end and its rows copied.
    if (isPaged()) {
        snapshot.paged = true;
        snapshot.cursor = m_pages.cursor().detached();
        snapshot.cursor.setPosition({});
        return snapshot;
    }
    fetchAll();
    snapshot.rows = m_rows;
    return snapshot;
}

void RowTableModel::ensureRow(int row) const
{
    // Reads the page holding the row into m_rows if it has not been read yet; rows that are not
    // paged are left as they are.
    m_pages.ensureRow(m_rows, row, int(m_fields.size()));
}

void RowTableModel::setBatchSource(const BatchSource &source, int batchSize)
{
    m_source = source;
    // At least 1: with 0, no batch could be shorter than asked, so fetchMore would never drop the
    // source.
    m_batchSize = qMax(1, batchSize);
    fetchMore(QModelIndex()); // the first screen at once
}

void RowTableModel::setBlankRowWhenEmpty(bool blank)
{
    // No reset when nothing changes, which would otherwise clear the view's selection for nothing.
    if (blank == m_blankRow)
        return;
    beginResetModel();
    m_blankRow = blank;
    endResetModel();
}

int RowTableModel::columnOfField(const QString &field) const
{
    // The first column showing the field wins; columns given a generated "#n" field are never
    // found here.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field == field)
            return c;
    return -1;
}

QVariant RowTableModel::value(int row, int column) const
{
    const int f = fieldIndex(column);
    if (row < 0 || row >= m_rows.size() || f < 0)
        return QVariant();
    // A paged row may still be empty until its page is read.
    ensureRow(row);
    const QVariantList &values = m_rows[row];
    return f < values.size() ? values[f] : QVariant();
}

QVariant RowTableModel::value(int row, const QString &field) const
{
    // Looks among all fields, including ones that no column shows.
    const int f = int(m_fields.indexOf(field));
    if (row < 0 || row >= m_rows.size() || f < 0)
        return QVariant();
    ensureRow(row);
    const QVariantList &values = m_rows[row];
    return f < values.size() ? values[f] : QVariant();
}

QString RowTableModel::text(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    return format(value(row, column), m_columns[column].format);
}

QVariantList RowTableModel::rowValues(int row) const
{
    ensureRow(row);
    return row >= 0 && row < m_rows.size() ? m_rows[row] : QVariantList();
}

bool RowTableModel::setValue(int row, int column, const QVariant &value)
{
    const int f = fieldIndex(column);
    if (row < 0 || row >= m_rows.size() || f < 0)
        return false;
    ensureRow(row);
    QVariantList &values = m_rows[row];
    while (values.size() <= f)
        values.append(QVariant());
    values[f] = value;
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed);
    return true;
}

bool RowTableModel::setValue(int row, const QString &field, const QVariant &value)
{
    const int column = columnOfField(field);
    // Only fields that some column shows can be written this way; any other field gives false.
    return column >= 0 && setValue(row, column, value);
}

QString RowTableModel::format(const QVariant &value, GridColumn::Format format)
{
    // Null and invalid values show as empty text whatever the format.
    if (value.isNull() || !value.isValid())
        return QString();
    switch (format) {
    case GridColumn::Money:
        return NumberText::money(value);
    case GridColumn::Fixed2: {
        double number = 0;
        // Text that holds no number is shown as it stands.
        if (numberOf(value, &number))
            return NumberText::fixed(number, 2);
        return value.toString();
    }
    case GridColumn::Grouped: {
        double number = 0;
        // A number is also required to have non-blank text, so a value whose text is blank goes
        // through fromValue instead of being grouped.
        if (numberOf(value, &number) && !value.toString().trimmed().isEmpty())
            return LineMath::groupedText(number);
        return NumberText::fromValue(value);
    }
    case GridColumn::AsStored:
        break;
    }
    return NumberText::fromValue(value);
}

int RowTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // An empty list shows one row when the blank row is on.
    return m_rows.isEmpty() && m_blankRow ? 1 : int(m_rows.size());
}

int RowTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case Qt::EditRole:
    case ValueRole:
        return value(row, column);
    case KeyRole:
        return value(row, keyField());
    case Qt::TextAlignmentRole:
        // Each column's alignment applies to every cell in it.
        return int(m_columns[column].alignment);
    default:
        return QVariant();
    }
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].header;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The blank row is never editable, even in editable columns.
    if (m_columns[index.column()].editable() && !isBlankRow(index.row()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool RowTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only an edit of an editable cell is stored; any other role or cell is refused.
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (!setValue(index.row(), index.column(), value))
        return false;
    // Emitted only for edits that come through the view, never for setValue calls from code.
    Q_EMIT cellCommitted(index.row(), index.column(), value);
    return true;
}

void RowTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // A paged list sorts in SQL: the model is reset onto a sorted cursor with the same page sizes
    // and reads from its first page again; a field the cursor cannot sort by leaves the order as
    // it is.
    if (isPaged()) {
        const int f = fieldIndex(column);
        if (f < 0 || !m_pages.cursor().canSortBy(m_fields[f]))
            return;
        setCursor(m_pages.cursor().sortedBy(m_fields[f], order == Qt::DescendingOrder), m_pages.pageRows(),
                  m_pages.keptPages());
        return;
    }
    // Every row must be present before sorting in memory.
    fetchAll();
    const int n = int(m_rows.size());
    if (n < 2)
        return;

    // The column sorts as numbers only if every non-empty value is one. Empty values become minus
    // infinity, so they come first ascending and last descending; for example 10, empty, "3" sorts
    // ascending as empty, 3, 10.
    bool numeric = true;
    std::vector<double> numbers(n);
    for (int r = 0; r < n && numeric; ++r) {
        const QVariant v = value(r, column);
        if (isEmptyValue(v))
            numbers[r] = -std::numeric_limits<double>::infinity();
        else if (!numberOf(v, &numbers[r]))
            numeric = false;
    }

    std::vector<int> rows(n);
    for (int r = 0; r < n; ++r)
        rows[r] = r;
    const bool ascending = order == Qt::AscendingOrder;
    if (numeric) {
        // A stable sort keeps rows with equal values in their current order, so sorting by a
        // second column keeps the first column's order among ties.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return ascending ? numbers[a] < numbers[b] : numbers[b] < numbers[a];
        });
    } else {
        // Persian collation with numeric mode, so digit runs compare by value: "a2" comes before
        // "a10". Sort keys are built once per row instead of once per comparison.
        QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (int r = 0; r < n; ++r)
            keys.push_back(collator.sortKey(NumberText::fromValue(value(r, column))));
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return ascending ? keys[a].compare(keys[b]) < 0 : keys[b].compare(keys[a]) < 0;
        });
    }

    // rows[i] is the old row placed at i; newRowOf inverts it, for example rows[0] = 2 gives
    // newRowOf[2] = 0, and persistent indexes such as the selection follow their rows through it.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(n);
    QList<QVariantList> sorted;
    sorted.reserve(n);
    for (int i = 0; i < n; ++i) {
        newRowOf[rows[i]] = i;
        sorted.append(std::move(m_rows[rows[i]]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after << index(newRowOf[old.row()], old.column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool RowTableModel::canFetchMore(const QModelIndex &parent) const
{
    // A paged list can grow until its pages reach the end; any other list can grow while a batch
    // source remains.
    if (isPaged())
        return !parent.isValid() && !m_pages.atEnd();
    return !parent.isValid() && bool(m_source);
}

void RowTableModel::fetchMore(const QModelIndex &parent)
{
    if (isPaged()) {
        // Refused during a reset or while a step is already in progress, so a view's nested
        // request reads nothing twice.
        if (parent.isValid() || m_pages.atEnd() || m_resetting)
            return;
        // Not again from a slot of the insertion being announced: one step per request.
        m_resetting = true;
        const auto done = qScopeGuard([this] { m_resetting = false; });
        if (m_pages.knownPages() == 0) {
            // The first page with its rows: the first screen at once.
            QList<QVariantList> batch = m_pages.readFirstPage();
            if (!batch.isEmpty()) {
                appendRows(std::move(batch));
                // Marks the first page as read and kept.
                m_pages.touchPage(m_rows, 0);
            }
        } else {
            // Further on only the length and where each page begins: a page's rows are read when
            // the view shows one of them (ensureRow), so scrolling to the end reads the last page.
            const int stepped = m_pages.stepAhead();
            // stepAhead gives the number of rows it added to the known length; those rows are
            // inserted empty.
            if (stepped > 0) {
                const int first = int(m_rows.size());
                beginInsertRows(QModelIndex(), first, first + stepped - 1);
                m_rows.resize(first + stepped);
                endInsertRows();
            }
        }
        return;
    }
    if (parent.isValid() || !m_source)
        return;
    QList<QVariantList> batch = m_source(m_batchSize);
    // A short batch ends the source: asking 500 and getting 120 appends them and drops the source.
    // A full batch keeps it, and a later empty batch drops it while appendRows ignores the empty
    // list.
    if (batch.size() < m_batchSize)
        m_source = {};
    appendRows(std::move(batch));
}

void RowTableModel::fetchAll()
{
    while (canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
}

QModelIndex RowTableModel::find(const QString &what, const QModelIndex &from, bool forward, bool includeFrom,
                                const QList<int> &columns)
{
    const QString needle = SearchText::fold(what);
    // A paged list returns nothing here; its search goes through startFind instead.
    if (needle.isEmpty() || columns.isEmpty() || isPaged())
        return QModelIndex();
    fetchAll();
    // Each searched cell gets a position, row by row across the chosen columns: with 3 columns,
    // row 4 at column index 1 is position 13.
    const qint64 width = columns.size();
    const qint64 total = qint64(m_rows.size()) * width;
    if (total == 0)
        return QModelIndex();

    qint64 start;
    if (from.isValid() && from.row() < m_rows.size()) {
        // A starting column not among the searched columns starts at the first of them.
        const qint64 c = qMax<qint64>(0, columns.indexOf(from.column()));
        start = qint64(from.row()) * width + c;
    } else {
        // Without a usable starting cell, the search starts at the first cell forward or the last
        // cell backward, and that cell is checked too.
        start = forward ? 0 : total - 1;
        includeFrom = true;
    }
    const qint64 step = forward ? 1 : -1;
    // Including the start visits positions 0 to total-1 steps away; excluding it visits 1 to
    // total, so the starting cell is checked last. For total 6 and start 2 forward, excluding it:
    // 3, 4, 5, 0, 1, 2.
    for (qint64 i = includeFrom ? 0 : 1; i <= total - (includeFrom ? 1 : 0); ++i) {
        // Adding total before the second modulo keeps backward positions non-negative: start 0,
        // one step back gives 5 when total is 6.
        const qint64 position = ((start + i * step) % total + total) % total;
        const int row = int(position / width);
        const int column = columns[int(position % width)];
        if (SearchText::fold(text(row, column)).contains(needle))
            return index(row, column);
    }
    return QModelIndex();
}

void RowTableModel::startFind(const QString &what, const QModelIndex &from, bool forward, bool includeFrom,
                              const QList<int> &columns)
{
    cancelFind();
    QueryCursorSearch::Request request;
    request.foldedText = SearchText::fold(what);
    for (const int column : columns) {
        const int f = fieldIndex(column);
        if (f >= 0)
            request.fields << m_fields[f];
    }
    // Nothing to search gives an immediate not-found that is not marked cancelled.
    if (!isPaged() || m_rows.isEmpty() || request.foldedText.isEmpty() || request.fields.isEmpty()) {
        Q_EMIT findFinished(QModelIndex(), false);
        return;
    }
    int start = 0;
    if (from.isValid() && from.row() < m_rows.size())
        start = from.row();
    else
        includeFrom = true;
    m_findColumn = from.isValid() ? from.column() : columns.first();
    // Example with 500 rows per page: start row 1234 lies on page 2, which begins at row 1000, so
    // forward the first 234 rows of that page are skipped, 235 when the start row itself is
    // excluded.
    const int page = start / m_batchSize;
    request.backward = !forward;
    request.wrap = true;
    qint64 firstRow = 0; // the leg's first row; backwards its last
    if (forward) {
        firstRow = qint64(page) * m_batchSize;
        request.first.cursor = m_pages.cursorAt(page);
        request.first.skipRows = start - firstRow + (includeFrom ? 0 : 1);
        request.first.pageRows = m_batchSize;
        request.wrapLimit = start + 1;
    } else {
        // Backwards from a page's start: that is the last row of the page before it, and the walk
        // begins with the row above that one. The first such start below the row, or the list's end.
        const int after = (start + 2 + m_batchSize - 1) / m_batchSize;
        // Learns page starts until that page is known or the list has no more.
        while (after >= m_pages.knownPages() && canFetchMore(QModelIndex()))
            fetchMore(QModelIndex());
        if (after < m_pages.knownPages()) {
            firstRow = qint64(after) * m_batchSize - 2;
            request.first.cursor = m_pages.cursorAt(after);
        } else {
            // With no such page, the walk begins at the list's last row.
            firstRow = m_rows.size() - 1;
            request.first.cursor = m_pages.cursorAt(-1);
        }
        request.first.skipRows = firstRow - start + (includeFrom ? 0 : 1);
        request.wrapLimit = start;
        request.countForWrap = true;
    }
    m_findRunning = true;
    m_findRow = -1;
    m_search = std::make_unique<QueryCursorSearch>(std::move(request));
    connect(m_search.get(), &QueryCursorSearch::finished, this,
            [this, forward, firstRow, page](int leg, qint64 offset, qint64 listRows,
                                            const QList<QVariantList> &pageStarts, const QString &) {
                // Page starts the search passed are taken first, so the found row may already be
                // in the list.
                learnPages(page, pageStarts);
                qint64 row = -1;
                // Leg 0 counts from the walk's first row in its direction; leg 1 is the wrapped
                // pass, counted from the list's first row forward or its last row backward. Any
                // other leg, or a row beyond int range, means not found.
                if (leg == 0)
                    row = forward ? firstRow + offset : firstRow - offset;
                else if (leg == 1)
                    row = forward ? offset : listRows - 1 - offset;
                if (row < 0 || row > std::numeric_limits<int>::max()) {
                    endFind(-1);
                    return;
                }
                m_findRow = int(row);
                findStep(); // at once when the list knows the row already
            });
}

qint64 RowTableModel::findScanned() const
{
    // Zero when no search is running.
    return m_search ? m_search->scanned() : 0;
}

// The search stepped over the rows from `firstPage` on and noted where each page begins: the list
// takes the pages it did not know yet, so a row found far down is there to show at once.
void RowTableModel::learnPages(int firstPage, const QList<QVariantList> &starts)
{
    const int first = int(m_rows.size());
    const int rows = m_pages.learnPages(firstPage, starts, first);
    // The list only grows here; page starts it already knew add nothing.
    if (rows <= first)
        return;
    beginInsertRows(QModelIndex(), first, rows - 1);
    m_rows.resize(rows);
    endInsertRows();
}

// Once the row is found, the list learns its length up to it between the window's events.
void RowTableModel::findStep()
{
    if (!m_findRunning || m_findRow < 0)
        return;
    // The row is already in the list: the find ends with it.
    if (m_findRow < m_rows.size()) {
        endFind(m_findRow);
        return;
    }
    if (!canFetchMore(QModelIndex())) {
        endFind(-1); // the list became shorter since
        return;
    }
    // One step of the list's length, then another try on the next event-loop turn, so a row far
    // down is reached without freezing the window.
    fetchMore(QModelIndex());
    QTimer::singleShot(0, this, &RowTableModel::findStep);
}

void RowTableModel::endFind(int row)
{
    m_findRunning = false;
    m_findRow = -1;
    m_search.reset();
    // Reports the row in the column the find started from; not marked cancelled.
    Q_EMIT findFinished(row >= 0 ? index(row, m_findColumn) : QModelIndex(), false);
}

void RowTableModel::cancelFind()
{
    // The search object is dropped even when no find is running; the cancelled signal is sent only
    // for a running one.
    m_search.reset();
    if (!m_findRunning)
        return;
    m_findRunning = false;
    m_findRow = -1;
    Q_EMIT findFinished(QModelIndex(), true);
}
