#include "widgets/grid/DataGridAccessible.h"

#include "widgets/grid/DataGridAccessibleParts.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

DataGridAccessible::DataGridAccessible(QTableView *view) : QAccessibleObject(view)
{
    watchModel();
}

DataGridAccessible::~DataGridAccessible()
{
    dropChildren();
}

QTableView *DataGridAccessible::view() const
{
    return static_cast<QTableView *>(object());
}

bool DataGridAccessible::isValid() const
{
    return QAccessibleObject::isValid();
}

void DataGridAccessible::watchModel() const
{
    QAbstractItemModel *model = view() ? view()->model() : nullptr;
    if (model == m_model)
        return;
    dropChildren();
    if (m_model)
        QObject::disconnect(m_model, nullptr, &m_watch, nullptr);
    m_model = model;
    if (!model)
        return;
    // Persistent indexes have followed the change by the time these come.
    const auto refileNow = [this] { refile(); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_watch, refileNow);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_watch, refileNow);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, &m_watch, refileNow);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, &m_watch, refileNow);
    QObject::connect(model, &QAbstractItemModel::columnsRemoved, &m_watch, refileNow);
    QObject::connect(model, &QAbstractItemModel::columnsMoved, &m_watch, refileNow);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_watch, refileNow);
    QObject::connect(model, &QAbstractItemModel::modelReset, &m_watch, [this] { dropChildren(); });
}

void DataGridAccessible::dropChildren() const
{
    const QHash<int, QAccessible::Id> children = std::exchange(m_children, {});
    for (QAccessible::Id id : children)
        QAccessible::deleteAccessibleInterface(id);
}

void DataGridAccessible::refile() const
{
    QHash<int, QAccessible::Id> refiled;
    for (QAccessible::Id id : std::as_const(m_children)) {
        auto *iface = static_cast<GridChildAccessible *>(QAccessible::accessibleInterface(id));
        const int place = iface ? iface->place() : -1;
        if (place >= 0 && place < childCount() && !refiled.contains(place))
            refiled.insert(place, id);
        else if (iface)
            QAccessible::deleteAccessibleInterface(id);
    }
    m_children = refiled;
}

void DataGridAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    watchModel();
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset)
        dropChildren();
    else
        refile();
}

int DataGridAccessible::childCount() const
{
    if (!view() || !view()->model())
        return 0;
    return (rowCount() + 1) * (columnCount() + 1);
}

int DataGridAccessible::childIndexOf(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return -1;
    return gridChildIndex(row, column, columnCount());
}

QAccessibleInterface *DataGridAccessible::child(int index) const
{
    watchModel();
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const QAccessible::Id id = m_children.value(index)) {
        auto *kept = static_cast<GridChildAccessible *>(QAccessible::accessibleInterface(id));
        if (kept && kept->place() == index)
            return kept;
        refile(); // the model changed without telling us where: file everything again
        if (const QAccessible::Id moved = m_children.value(index))
            return QAccessible::accessibleInterface(moved);
    }
    QAccessibleInterface *made = makeChild(index);
    if (made)
        m_children.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

QAccessibleInterface *DataGridAccessible::makeChild(int index) const
{
    const int columns = columnCount() + 1;
    const int row = index / columns - 1;
    const int column = index % columns - 1;
    if (row < 0 && column < 0)
        return new GridCornerAccessible(view());
    if (row < 0)
        return new GridHeaderAccessible(view(), column, Qt::Horizontal);
    if (column < 0)
        return new GridHeaderAccessible(view(), row, Qt::Vertical);
    const QModelIndex cell = view()->model()->index(row, column, view()->rootIndex());
    return cell.isValid() ? new GridCellAccessible(view(), cell) : nullptr;
}

int DataGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *ours = dynamic_cast<const GridChildAccessible *>(child);
    if (!ours || ours->view() != view() || !view()->model())
        return -1;
    return ours->place();
}

QAccessibleInterface *DataGridAccessible::childAt(int x, int y) const
{
    if (!view() || !view()->model())
        return nullptr;
    const QPoint global(x, y);
    QWidget *viewport = view()->viewport();
    const QPoint inViewport = viewport->mapFromGlobal(global);
    if (viewport->rect().contains(inViewport)) {
        const QModelIndex index = view()->indexAt(inViewport);
        return index.isValid() ? child(childIndexOf(index.row(), index.column())) : nullptr;
    }
    // A point on a header is its section's header cell, as the boxes the header cells report say.
    for (QHeaderView *header : {view()->horizontalHeader(), view()->verticalHeader()}) {
        if (!header->isVisible())
            continue;
        const QPoint inHeader = header->viewport()->mapFromGlobal(global);
        if (!header->viewport()->rect().contains(inHeader))
            continue;
        const int section = header->logicalIndexAt(inHeader);
        if (section < 0)
            return nullptr;
        return header->orientation() == Qt::Horizontal ? child(gridChildIndex(-1, section, columnCount()))
                                                       : child(gridChildIndex(section, -1, columnCount()));
    }
    return nullptr;
}

QAccessibleInterface *DataGridAccessible::focusChild() const
{
    const QModelIndex current = view() ? view()->currentIndex() : QModelIndex();
    return current.isValid() ? child(childIndexOf(current.row(), current.column())) : nullptr;
}

QAccessibleInterface *DataGridAccessible::parent() const
{
    if (view() && view()->parent())
        return QAccessible::queryAccessibleInterface(view()->parent());
    return QAccessible::queryAccessibleInterface(qApp);
}

QString DataGridAccessible::text(QAccessible::Text t) const
{
    if (!view())
        return {};
    return t == QAccessible::Description ? view()->accessibleDescription() : view()->accessibleName();
}

QRect DataGridAccessible::rect() const
{
    if (!view() || !view()->isVisible())
        return {};
    return QRect(view()->mapToGlobal(QPoint(0, 0)), view()->size());
}

QAccessible::State DataGridAccessible::state() const
{
    QAccessible::State state;
    const QTableView *v = view();
    if (!v)
        return state;
    state.invisible = !v->testAttribute(Qt::WA_WState_Visible);
    state.focusable = v->focusPolicy() != Qt::NoFocus;
    state.focused = v->hasFocus();
    state.disabled = !v->isEnabled();
    if (v->isWindow()) {
        state.movable = bool(v->windowFlags() & Qt::WindowSystemMenuHint);
        state.sizeable = v->minimumSize() != v->maximumSize();
        state.active = v->isActiveWindow();
    }
    return state;
}

void *DataGridAccessible::interface_cast(QAccessible::InterfaceType t)
{
    return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
}

QAccessibleInterface *DataGridAccessible::cellAt(int row, int column) const
{
    const int index = childIndexOf(row, column);
    return index < 0 ? nullptr : child(index);
}

QString DataGridAccessible::columnDescription(int column) const
{
    return view() && view()->model() ? view()->model()->headerData(column, Qt::Horizontal).toString()
                                     : QString();
}

QString DataGridAccessible::rowDescription(int row) const
{
    return view() && view()->model() ? view()->model()->headerData(row, Qt::Vertical).toString() : QString();
}

int DataGridAccessible::columnCount() const
{
    return view() && view()->model() ? view()->model()->columnCount(view()->rootIndex()) : 0;
}

int DataGridAccessible::rowCount() const
{
    return view() && view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
}

int DataGridAccessible::selectedCellCount() const
{
    return view()->selectionModel() ? int(view()->selectionModel()->selectedIndexes().size()) : 0;
}

int DataGridAccessible::selectedColumnCount() const
{
    return int(selectedColumns().size());
}

int DataGridAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

QList<QAccessibleInterface *> DataGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    if (!view()->selectionModel())
        return cells;
    for (const QModelIndex &index : view()->selectionModel()->selectedIndexes())
        cells.append(child(childIndexOf(index.row(), index.column())));
    return cells;
}

QList<int> DataGridAccessible::selectedColumns() const
{
    QList<int> columns;
    if (view()->selectionModel()) {
        for (const QModelIndex &index : view()->selectionModel()->selectedColumns())
            columns.append(index.column());
    }
    return columns;
}

QList<int> DataGridAccessible::selectedRows() const
{
    QList<int> rows;
    if (view()->selectionModel()) {
        for (const QModelIndex &index : view()->selectionModel()->selectedRows())
            rows.append(index.row());
    }
    return rows;
}

bool DataGridAccessible::isColumnSelected(int column) const
{
    return view()->selectionModel() && view()->selectionModel()->isColumnSelected(column, QModelIndex());
}

bool DataGridAccessible::isRowSelected(int row) const
{
    return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, QModelIndex());
}

bool DataGridAccessible::selectRow(int row)
{
    return changeLine(true, row, true);
}

bool DataGridAccessible::selectColumn(int column)
{
    return changeLine(false, column, true);
}

bool DataGridAccessible::unselectRow(int row)
{
    return changeLine(true, row, false);
}

bool DataGridAccessible::unselectColumn(int column)
{
    return changeLine(false, column, false);
}

// Selects or unselects a whole row (column) as Qt's own table does, within what the grid's
// selection mode allows.
bool DataGridAccessible::changeLine(bool rows, int line, bool select)
{
    using View = QAbstractItemView;
    QItemSelectionModel *selection = view()->selectionModel();
    const QModelIndex root = view()->rootIndex();
    const QModelIndex first =
        view()->model() ? view()->model()->index(rows ? line : 0, rows ? 0 : line, root) : QModelIndex();
    if (!selection || !first.isValid())
        return false;
    const auto lineSelected = [&](int other) {
        return rows ? selection->isRowSelected(other, root) : selection->isColumnSelected(other, root);
    };
    const View::SelectionMode mode = view()->selectionMode();
    const QItemSelectionModel::SelectionFlags whole =
        rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns;

    if (select) {
        const View::SelectionBehavior across = rows ? View::SelectColumns : View::SelectRows;
        if (mode == View::NoSelection || view()->selectionBehavior() == across)
            return false;
        if (mode == View::SingleSelection) {
            // One cell of a line cannot stand for the whole line.
            const View::SelectionBehavior along = rows ? View::SelectRows : View::SelectColumns;
            if (view()->selectionBehavior() != along && (rows ? columnCount() : rowCount()) > 1)
                return false;
            if (rows)
                view()->clearSelection();
        }
        // A line away from the selected block starts a new one.
        const bool block = mode == View::ContiguousSelection || (mode == View::SingleSelection && !rows);
        if (block && (line == 0 || !lineSelected(line - 1)) && !lineSelected(line + 1))
            view()->clearSelection();
        selection->select(first, QItemSelectionModel::Select | whole);
        return true;
    }

    QItemSelection range(first, first);
    if (mode == View::SingleSelection || mode == View::ContiguousSelection) {
        // The user cannot leave such a grid with nothing selected.
        if ((rows ? selectedRowCount() : selectedColumnCount()) == 1)
            return false;
    }
    // Taking a line out of the middle of a block also takes the lines after it.
    if (mode == View::ContiguousSelection && (line == 0 || lineSelected(line - 1)) &&
        lineSelected(line + 1)) {
        const int last = (rows ? rowCount() : columnCount()) - 1;
        range = QItemSelection(first, view()->model()->index(rows ? last : 0, rows ? 0 : last, root));
    }
    selection->select(range, QItemSelectionModel::Deselect | whole);
    return true;
}
