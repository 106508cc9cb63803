#include "widgets/grid/DataGridAccessibleParts.h"

#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QTableView>

QAccessibleInterface *GridChildAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

// ---- cell

GridCellAccessible::GridCellAccessible(QTableView *view, const QModelIndex &index)
    : GridChildAccessible(view), m_index(index)
{
}

bool GridCellAccessible::isValid() const
{
    return m_view && m_view->model() && m_index.isValid() && m_index.model() == m_view->model();
}

int GridCellAccessible::place() const
{
    if (!isValid())
        return -1;
    return gridChildIndex(m_index.row(), m_index.column(), m_view->model()->columnCount(m_view->rootIndex()));
}

QString GridCellAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    if (t == QAccessible::Name) {
        const QString spoken = m_index.data(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : spoken;
    }
    if (t == QAccessible::Description)
        return m_index.data(Qt::AccessibleDescriptionRole).toString();
    return {};
}

void GridCellAccessible::setText(QAccessible::Text, const QString &text)
{
    if (isValid() && (m_index.flags() & Qt::ItemIsEditable))
        m_view->model()->setData(m_index, text);
}

QRect GridCellAccessible::rect() const
{
    if (!isValid())
        return {};
    QRect box = m_view->visualRect(m_index);
    if (!box.isNull())
        box.translate(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
    return box;
}

QAccessible::State GridCellAccessible::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    const QRect viewBox(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
    state.invisible = !viewBox.intersects(rect());
    const QItemSelectionModel *selection = m_view->selectionModel();
    state.selected = selection->isSelected(m_index);
    state.focused = selection->currentIndex() == m_index;
    const QVariant check = m_index.data(Qt::CheckStateRole);
    state.checked = check.toInt() == Qt::Checked;
    const Qt::ItemFlags flags = m_index.flags();
    state.checkable = (flags & Qt::ItemIsUserCheckable) && check.isValid();
    if (flags & Qt::ItemIsSelectable) {
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection;
        state.extSelectable = m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    return state;
}

void *GridCellAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

bool GridCellAccessible::isSelected() const
{
    return isValid() && m_view->selectionModel()->isSelected(m_index);
}

QList<QAccessibleInterface *> GridCellAccessible::columnHeaderCells() const
{
    QAccessibleInterface *grid = isValid() ? table() : nullptr;
    QAccessibleInterface *header =
        grid ? grid->child(
                   gridChildIndex(-1, m_index.column(), m_view->model()->columnCount(m_view->rootIndex())))
             : nullptr;
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

QList<QAccessibleInterface *> GridCellAccessible::rowHeaderCells() const
{
    QAccessibleInterface *grid = isValid() ? table() : nullptr;
    QAccessibleInterface *header =
        grid ? grid->child(
                   gridChildIndex(m_index.row(), -1, m_view->model()->columnCount(m_view->rootIndex())))
             : nullptr;
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

int GridCellAccessible::columnIndex() const
{
    return isValid() ? m_index.column() : -1;
}

int GridCellAccessible::rowIndex() const
{
    return isValid() ? m_index.row() : -1;
}

QAccessibleInterface *GridCellAccessible::table() const
{
    return parent();
}

QStringList GridCellAccessible::actionNames() const
{
    return {toggleAction()};
}

void GridCellAccessible::doAction(const QString &actionName)
{
    if (actionName == toggleAction())
        changeSelection(!isSelected());
}

void GridCellAccessible::changeSelection(bool select)
{
    const QAbstractItemView::SelectionMode mode =
        isValid() ? m_view->selectionMode() : QAbstractItemView::NoSelection;
    if (mode == QAbstractItemView::NoSelection)
        return;
    QAccessibleTableInterface *grid = table() ? table()->tableInterface() : nullptr;
    switch (m_view->selectionBehavior()) {
    case QAbstractItemView::SelectRows:
        if (grid)
            select ? grid->selectRow(m_index.row()) : grid->unselectRow(m_index.row());
        return;
    case QAbstractItemView::SelectColumns:
        if (grid)
            select ? grid->selectColumn(m_index.column()) : grid->unselectColumn(m_index.column());
        return;
    case QAbstractItemView::SelectItems:
        break;
    }
    QItemSelectionModel *selection = m_view->selectionModel();
    if (select) {
        if (mode == QAbstractItemView::SingleSelection)
            m_view->clearSelection();
        selection->select(m_index, QItemSelectionModel::Select);
        return;
    }
    // Only a grid that takes several cells may be left with none.
    if (mode != QAbstractItemView::MultiSelection && mode != QAbstractItemView::ExtendedSelection &&
        selection->selectedIndexes().size() <= 1)
        return;
    selection->select(m_index, QItemSelectionModel::Deselect);
}

// ---- header cell

GridHeaderAccessible::GridHeaderAccessible(QTableView *view, int section, Qt::Orientation orientation)
    : GridChildAccessible(view), m_section(section), m_orientation(orientation)
{
}

QHeaderView *GridHeaderAccessible::header() const
{
    if (!m_view)
        return nullptr;
    return m_orientation == Qt::Horizontal ? m_view->horizontalHeader() : m_view->verticalHeader();
}

bool GridHeaderAccessible::isValid() const
{
    const QAbstractItemModel *model = m_view ? m_view->model() : nullptr;
    if (!model || m_section < 0)
        return false;
    const int count = m_orientation == Qt::Horizontal ? model->columnCount(m_view->rootIndex())
                                                      : model->rowCount(m_view->rootIndex());
    return m_section < count;
}

int GridHeaderAccessible::place() const
{
    if (!isValid())
        return -1;
    const int columns = m_view->model()->columnCount(m_view->rootIndex());
    return m_orientation == Qt::Horizontal ? gridChildIndex(-1, m_section, columns)
                                           : gridChildIndex(m_section, -1, columns);
}

QAccessible::Role GridHeaderAccessible::role() const
{
    return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
}

QString GridHeaderAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    const QAbstractItemModel *model = m_view->model();
    if (t == QAccessible::Name) {
        const QString spoken = model->headerData(m_section, m_orientation, Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? model->headerData(m_section, m_orientation, Qt::DisplayRole).toString()
                                : spoken;
    }
    if (t == QAccessible::Description)
        return model->headerData(m_section, m_orientation, Qt::AccessibleDescriptionRole).toString();
    return {};
}

QRect GridHeaderAccessible::sectionBox() const
{
    QHeaderView *bar = header();
    if (!isValid() || !bar || !bar->isVisible() || bar->isSectionHidden(m_section))
        return {};
    // The viewport position is already mirrored for right to left and moved by the scroll offset.
    const int position = bar->sectionViewportPosition(m_section);
    const int size = bar->sectionSize(m_section);
    const QSize area = bar->viewport()->size();
    return m_orientation == Qt::Horizontal ? QRect(position, 0, size, area.height())
                                           : QRect(0, position, area.width(), size);
}

QRect GridHeaderAccessible::rect() const
{
    const QRect box = sectionBox();
    return box.isEmpty() ? QRect() : box.translated(header()->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::State GridHeaderAccessible::state() const
{
    QAccessible::State state;
    QHeaderView *bar = header();
    if (!bar)
        return state;
    state.disabled = !bar->isEnabled();
    const QRect box = sectionBox();
    state.invisible = !bar->testAttribute(Qt::WA_WState_Visible) || box.isEmpty();
    // Scrolled out of the header: still there, but not on the screen.
    if (!box.isEmpty() && !bar->viewport()->rect().intersects(box)) {
        state.invisible = true;
        state.offscreen = true;
    }
    return state;
}
