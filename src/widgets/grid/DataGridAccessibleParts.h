#pragma once

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class QHeaderView;
class QTableView;

// The child index of a cell among the table's children, as Qt's table and view number them: row
// -1 is the column headers' line, column -1 the row headers' column, (-1, -1) the corner.
inline int gridChildIndex(int row, int column, int columns)
{
    return (row + 1) * (columns + 1) + column + 1;
}

// The children of the grid's accessible table (DataGridAccessible). Each knows the child index it
// belongs at now, so the table can file it again after the model changed.
class GridChildAccessible : public QAccessibleInterface
{
public:
    explicit GridChildAccessible(QTableView *view) : m_view(view) {}

    QTableView *view() const { return m_view; }
    // Where the child belongs among the table's children now; -1 once its row or column is gone.
    virtual int place() const = 0;

    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    QPointer<QTableView> m_view;
};

// One cell: its text, selection and focus, its box from the view, and the toggle action that
// selects it.
class GridCellAccessible : public GridChildAccessible,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface
{
public:
    GridCellAccessible(QTableView *view, const QModelIndex &index);

    int place() const override;
    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    void changeSelection(bool select);

    QPersistentModelIndex m_index;
};

// A column's (or row's) header cell, with the section's box as the header shows it now. It stands
// for its place: the third column's header stays that whatever happens to the columns around it.
class GridHeaderAccessible : public GridChildAccessible
{
public:
    GridHeaderAccessible(QTableView *view, int section, Qt::Orientation orientation);

    int place() const override;
    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    // The section's box in the header's viewport; empty for a hidden section or header.
    QRect sectionBox() const;

private:
    QHeaderView *header() const;

    int m_section;
    Qt::Orientation m_orientation;
};

// The button in the corner between the two headers, child 0 as in Qt's own table.
class GridCornerAccessible : public GridChildAccessible
{
public:
    using GridChildAccessible::GridChildAccessible;

    int place() const override { return m_view ? 0 : -1; }
    bool isValid() const override { return !m_view.isNull(); }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override { return {}; }
};
