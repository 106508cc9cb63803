#pragma once

#include <QAccessibleObject>
#include <QHash>
#include <QPointer>

class QAbstractItemModel;
class QTableView;

// The grid as the desktop's accessibility interface sees it: a table whose children are laid out as
// Qt's own table lays them (the corner, a header cell per column, then per row its header cell and
// its cells), so the Focus and selection events the view sends with child indexes point at the
// right cells. Header cells report the section's real on-screen box, right to left and scrolled
// alike, where Qt's own ignores both.
//
// Child interfaces are made on demand and kept by id; when the model moves, inserts or removes
// rows, each kept child is filed again under its new place, and the ones whose row or column went
// away are deleted, with or without an assistive tool listening for the view's events.
class DataGridAccessible : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit DataGridAccessible(QTableView *view);
    ~DataGridAccessible() override;

    QTableView *view() const;

    // QAccessibleInterface
    bool isValid() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // The child index of a cell, as the view numbers it in its events; -1 for an invalid index.
    int childIndexOf(int row, int column) const;

private:
    bool changeLine(bool rows, int line, bool select);
    QAccessibleInterface *makeChild(int index) const;
    // Files every kept child under the place it has now; deletes those that have none.
    void refile() const;
    void dropChildren() const;
    // Follows the view's current model.
    void watchModel() const;

    mutable QHash<int, QAccessible::Id> m_children;
    mutable QPointer<QAbstractItemModel> m_model;
    mutable QObject m_watch; // the model connections live and die with it
};
