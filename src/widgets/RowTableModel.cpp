#include "widgets/RowTableModel.h"

#include "app/DbError.h"
#include "app/QueryCursorSearch.h"
#include "util/LineMath.h"
#include "util/NumberText.h"
#include "util/SearchText.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QLocale>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Rows a paged list steps over per request once its first page is in: their keys only, a few
// milliseconds. A statement takes at most StatementRows rows: where the list's order is not the
// file's (sorted by customer), a row can cost a read from disk, and a statement cannot be stopped
// half-way.
constexpr int SkipRows = 5000;
constexpr int StatementRows = 1000;
constexpr qint64 SkipMilliseconds = 20;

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

bool isEmptyValue(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// The value as a number, from a number or a text that holds one.
bool numberOf(const QVariant &value, double *number)
{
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
    beginResetModel();
    m_columns = columns;
    mapColumns();
    endResetModel();
}

void RowTableModel::setFields(const QStringList &fields)
{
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
        const QString field = m_columns[c].field.isEmpty() ? QStringLiteral("#%1").arg(c) : m_columns[c].field;
        int f = int(m_fields.indexOf(field));
        if (f < 0) {
            m_fields << field;
            f = int(m_fields.size()) - 1;
        }
        m_fieldOfColumn << f;
    }
}

int RowTableModel::fieldIndex(int column) const
{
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
    return m_columns.isEmpty() ? QString() : m_columns.first().field;
}

void RowTableModel::setRows(RowSet rows)
{
    beginResetModel();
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
    if (isBlankRow(0)) {
        // The blank row becomes the first real row.
        m_rows.append(rows.takeFirst());
        Q_EMIT dataChanged(index(0, 0), index(0, qMax(0, columnCount() - 1)));
        if (rows.isEmpty())
            return;
    }
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    endInsertRows();
}

void RowTableModel::appendRow(const QVariantList &values)
{
    QVariantList row = values;
    while (row.size() < m_fields.size())
        row.append(QVariant());
    appendRows({row});
}

void RowTableModel::insertRowAt(int row, const QVariantList &values)
{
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
    beginResetModel();
    m_rows.clear();
    m_source = {};
    resetPaging();
    endResetModel();
}

void RowTableModel::resetPaging()
{
    cancelFind();
    m_paged = false;
    m_cursor = QueryCursor();
    m_pageStarts.clear();
    m_loadedPages.clear();
}

void RowTableModel::setCursor(QueryCursor cursor, int pageRows, int keptPages)
{
    beginResetModel();
    m_fields = cursor.columns();
    m_rows.clear();
    m_source = {};
    resetPaging();
    m_paged = true;
    m_cursor = std::move(cursor);
    // The list's statements stay prepared from one cursor to the next; a list that has gathered many
    // (every sort of every period) starts afresh.
    if (!m_statements || m_statements->size() > 200)
        m_statements = std::make_shared<QHash<QString, QSqlQuery>>();
    m_cursor.setStatements(m_statements);
    m_batchSize = qMax(1, pageRows);
    m_keptPages = qMax(2, keptPages);
    m_skipPages = 1; // grows while its statements are quick
    mapColumns();
    // A view that asks for more while the reset is being announced gets the first page just after.
    m_resetting = true;
    endResetModel();
    m_resetting = false;
    fetchMore(QModelIndex()); // the first screen at once
}

void RowTableModel::ensureRow(int row) const
{
    if (!m_paged || row < 0 || row >= m_rows.size())
        return;
    const int page = row / m_batchSize;
    if (!m_rows[row].isEmpty()) {
        touchPage(page);
        return;
    }
    QList<QVariantList> rows;
    try {
        QueryCursor reader = m_cursor;
        reader.setPosition(m_pageStarts.value(page));
        rows = reader.fetch(m_batchSize).rows;
    } catch (const DbError &) {
        // The file went away under the list: its rows show empty rather than end the program.
    }
    const int first = page * m_batchSize;
    const int last = qMin(int(m_rows.size()), first + m_batchSize);
    for (int r = first; r < last; ++r) {
        QVariantList values = r - first < rows.size() ? std::move(rows[r - first]) : QVariantList();
        // Another station deleted rows since the page was first read: the rest of it shows empty.
        while (values.size() < m_fields.size())
            values.append(QVariant());
        m_rows[r] = std::move(values);
    }
    touchPage(page);
}

void RowTableModel::touchPage(int page) const
{
    if (!m_loadedPages.isEmpty() && m_loadedPages.last() == page)
        return;
    m_loadedPages.removeOne(page);
    m_loadedPages.append(page);
    while (m_loadedPages.size() > m_keptPages) {
        const int first = m_loadedPages.takeFirst() * m_batchSize;
        const int last = qMin(int(m_rows.size()), first + m_batchSize);
        for (int r = first; r < last; ++r)
            m_rows[r] = QVariantList();
    }
}

void RowTableModel::setBatchSource(const BatchSource &source, int batchSize)
{
    m_source = source;
    m_batchSize = qMax(1, batchSize);
    fetchMore(QModelIndex()); // the first screen at once
}

void RowTableModel::setBlankRowWhenEmpty(bool blank)
{
    if (blank == m_blankRow)
        return;
    beginResetModel();
    m_blankRow = blank;
    endResetModel();
}

int RowTableModel::columnOfField(const QString &field) const
{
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
    ensureRow(row);
    const QVariantList &values = m_rows[row];
    return f < values.size() ? values[f] : QVariant();
}

QVariant RowTableModel::value(int row, const QString &field) const
{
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
    return column >= 0 && setValue(row, column, value);
}

QString RowTableModel::format(const QVariant &value, GridColumn::Format format)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (format) {
    case GridColumn::Money:
        return NumberText::money(value);
    case GridColumn::Fixed2: {
        double number = 0;
        if (numberOf(value, &number))
            return NumberText::fixed(number, 2);
        return value.toString();
    }
    case GridColumn::Grouped: {
        double number = 0;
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
    if (m_columns[index.column()].editable() && !isBlankRow(index.row()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool RowTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (!setValue(index.row(), index.column(), value))
        return false;
    Q_EMIT cellCommitted(index.row(), index.column(), value);
    return true;
}

void RowTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    if (m_paged) {
        const int f = fieldIndex(column);
        if (f < 0 || !m_cursor.canSortBy(m_fields[f]))
            return;
        setCursor(m_cursor.sortedBy(m_fields[f], order == Qt::DescendingOrder), m_batchSize, m_keptPages);
        return;
    }
    fetchAll();
    const int n = int(m_rows.size());
    if (n < 2)
        return;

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
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return ascending ? numbers[a] < numbers[b] : numbers[b] < numbers[a];
        });
    } else {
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
    if (m_paged)
        return !parent.isValid() && !m_cursor.atEnd();
    return !parent.isValid() && bool(m_source);
}

void RowTableModel::fetchMore(const QModelIndex &parent)
{
    if (m_paged) {
        if (parent.isValid() || m_cursor.atEnd() || m_resetting)
            return;
        // Not again from a slot of the insertion being announced: one step per request.
        m_resetting = true;
        const auto done = qScopeGuard([this] { m_resetting = false; });
        if (m_pageStarts.isEmpty()) {
            // The first page with its rows: the first screen at once.
            const QVariantList start = m_cursor.position();
            QList<QVariantList> batch = m_cursor.fetch(m_batchSize).rows;
            if (!batch.isEmpty()) {
                m_pageStarts << start;
                appendRows(std::move(batch));
                touchPage(0);
            }
        } else {
            // Further on only the length and where each page begins: a page's rows are read when
            // the view shows one of them (ensureRow), so scrolling to the end reads the last page.
            // Whole pages per statement, fewer when a statement takes long (a sort whose index does
            // not follow the period's condition), so that one request stays a few milliseconds.
            QList<QVariantList> starts;
            int stepped = 0;
            QElapsedTimer spent;
            spent.start();
            while (stepped < SkipRows && !m_cursor.atEnd() && spent.elapsed() < SkipMilliseconds) {
                QElapsedTimer statement;
                statement.start();
                stepped += m_cursor.skip(m_skipPages * m_batchSize, m_batchSize, &starts);
                const qint64 took = statement.elapsed();
                if (took > SkipMilliseconds / 2)
                    m_skipPages = qMax(1, m_skipPages / 2);
                else if (took < SkipMilliseconds / 8)
                    m_skipPages = qMin(m_skipPages * 2, qMax(1, StatementRows / m_batchSize));
            }
            if (stepped > 0) {
                const int first = int(m_rows.size());
                beginInsertRows(QModelIndex(), first, first + stepped - 1);
                m_rows.resize(first + stepped);
                m_pageStarts << starts;
                endInsertRows();
            }
        }
        return;
    }
    if (parent.isValid() || !m_source)
        return;
    QList<QVariantList> batch = m_source(m_batchSize);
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
    if (needle.isEmpty() || columns.isEmpty() || m_paged)
        return QModelIndex();
    fetchAll();
    const qint64 width = columns.size();
    const qint64 total = qint64(m_rows.size()) * width;
    if (total == 0)
        return QModelIndex();

    qint64 start;
    if (from.isValid() && from.row() < m_rows.size()) {
        const qint64 c = qMax<qint64>(0, columns.indexOf(from.column()));
        start = qint64(from.row()) * width + c;
    } else {
        start = forward ? 0 : total - 1;
        includeFrom = true;
    }
    const qint64 step = forward ? 1 : -1;
    for (qint64 i = includeFrom ? 0 : 1; i <= total - (includeFrom ? 1 : 0); ++i) {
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
    if (!m_paged || m_rows.isEmpty() || request.foldedText.isEmpty() || request.fields.isEmpty()) {
        Q_EMIT findFinished(QModelIndex(), false);
        return;
    }
    int start = 0;
    if (from.isValid() && from.row() < m_rows.size())
        start = from.row();
    else
        includeFrom = true;
    m_findColumn = from.isValid() ? from.column() : columns.first();
    const int page = start / m_batchSize;
    request.backward = !forward;
    request.wrap = true;
    qint64 firstRow = 0; // the leg's first row; backwards its last
    if (forward) {
        firstRow = qint64(page) * m_batchSize;
        request.first.cursor = m_cursor;
        request.first.cursor.setPosition(m_pageStarts.value(page));
        request.first.skipRows = start - firstRow + (includeFrom ? 0 : 1);
        request.first.pageRows = m_batchSize;
        request.wrapLimit = start + 1;
    } else {
        // Backwards from a page's start: that is the last row of the page before it, and the walk
        // begins with the row above that one. The first such start below the row, or the list's end.
        const int after = (start + 2 + m_batchSize - 1) / m_batchSize;
        while (after >= m_pageStarts.size() && canFetchMore(QModelIndex()))
            fetchMore(QModelIndex());
        request.first.cursor = m_cursor;
        if (after < m_pageStarts.size()) {
            firstRow = qint64(after) * m_batchSize - 2;
            request.first.cursor.setPosition(m_pageStarts.value(after));
        } else {
            firstRow = m_rows.size() - 1;
            request.first.cursor.setPosition({});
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
                learnPages(page, pageStarts);
                qint64 row = -1;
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
    return m_search ? m_search->scanned() : 0;
}

// The search stepped over the rows from `firstPage` on and noted where each page begins: the list
// takes the pages it did not know yet, so a row found far down is there to show at once.
void RowTableModel::learnPages(int firstPage, const QList<QVariantList> &starts)
{
    // starts[i] is where page firstPage + i begins; the last known start is where reading goes on.
    const int last = firstPage + int(starts.size()) - 1;
    if (!m_paged || starts.isEmpty() || last <= m_pageStarts.size() || m_pageStarts.size() < firstPage + 1)
        return;
    const int known = int(m_pageStarts.size());
    const int first = int(m_rows.size());
    if (first != known * m_batchSize)
        return; // the list has stepped into a page of its own meanwhile
    beginInsertRows(QModelIndex(), first, last * m_batchSize - 1);
    m_rows.resize(qsizetype(last) * m_batchSize);
    m_pageStarts << starts.mid(known - firstPage, last - known);
    m_cursor.setPosition(starts.at(last - firstPage));
    endInsertRows();
}

// Once the row is found, the list learns its length up to it between the window's events.
void RowTableModel::findStep()
{
    if (!m_findRunning || m_findRow < 0)
        return;
    if (m_findRow < m_rows.size()) {
        endFind(m_findRow);
        return;
    }
    if (!canFetchMore(QModelIndex())) {
        endFind(-1); // the list became shorter since
        return;
    }
    fetchMore(QModelIndex());
    QTimer::singleShot(0, this, &RowTableModel::findStep);
}

void RowTableModel::endFind(int row)
{
    m_findRunning = false;
    m_findRow = -1;
    m_search.reset();
    Q_EMIT findFinished(row >= 0 ? index(row, m_findColumn) : QModelIndex(), false);
}

void RowTableModel::cancelFind()
{
    m_search.reset();
    if (!m_findRunning)
        return;
    m_findRunning = false;
    m_findRow = -1;
    Q_EMIT findFinished(QModelIndex(), true);
}
