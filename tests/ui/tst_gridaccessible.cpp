// The grid's accessible table against Qt's own for the same table: the same children in the same
// order, with the same names, roles, states and boxes, except that the column headers report where
// their sections really are. And the children it keeps follow the model without dangling.
#include "widgets/grid/DataGridView.h"
#include "widgets/look/AccessibleControls.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Joins the names of the set flags with commas, always in the array's order, so two states compare
// as plain text and a mismatch shows which flags differ. A state with no flag set gives an empty
// string.
QString stateText(QAccessible::State s)
{
    QStringList on;
    const std::pair<bool, const char *> flags[] = {
        {bool(s.invisible), "invisible"},   {bool(s.offscreen), "offscreen"},
        {bool(s.focused), "focused"},       {bool(s.focusable), "focusable"},
        {bool(s.selected), "selected"},     {bool(s.selectable), "selectable"},
        {bool(s.disabled), "disabled"},     {bool(s.checked), "checked"},
        {bool(s.checkable), "checkable"},   {bool(s.extSelectable), "ext"},
        {bool(s.multiSelectable), "multi"}, {bool(s.active), "active"},
        {bool(s.movable), "movable"},       {bool(s.sizeable), "sizeable"}};
    for (const auto &[set, name] : flags) {
        if (set)
            on << QLatin1String(name);
    }
    return on.join(QLatin1Char(','));
}

// What a screen reader gets from one child, the column headers' box and visibility left out.
QString describe(QAccessibleInterface *table, int index)
{
    // When the table has no child at this index, both tables report "none" there, and the
    // comparison loop goes on without touching a null interface.
    QAccessibleInterface *c = table->child(index);
    if (!c)
        return QStringLiteral("none");
    const bool header = c->role() == QAccessible::ColumnHeader;
    // The role is written in hexadecimal. indexOfChild and the parent check show that the child
    // can be found again from the table at the same index and that it points back to that table.
    QStringList parts{QString::number(int(c->role()), 16),   c->text(QAccessible::Name),
                      c->text(QAccessible::Description),     QString::number(table->indexOfChild(c)),
                      QString::number(c->parent() == table), QString::number(c->childCount())};
    // Column headers skip the state and the box, because that is where ours differ from Qt's;
    // headerFaults checks those on its own.
    if (!header) {
        const QRect r = c->rect();
        parts << stateText(c->state())
              << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    if (QAccessibleActionInterface *actions = c->actionInterface())
        parts << actions->actionNames().join(QLatin1Char(';'));
    // For a cell, its row, column, selection and owning table are added, then the names of its
    // column and row headers. A cell tied to the wrong header shows here even though the header's
    // own box is left out.
    if (QAccessibleTableCellInterface *cell = c->tableCellInterface()) {
        parts << QString::number(cell->rowIndex()) << QString::number(cell->columnIndex())
              << QString::number(cell->isSelected()) << QString::number(cell->table() == table);
        for (QAccessibleInterface *h : cell->columnHeaderCells() + cell->rowHeaderCells())
            parts << h->text(QAccessible::Name);
    }
    // The '|' between fields lets a failing QCOMPARE print both descriptions field for field.
    return parts.join(QLatin1Char('|'));
}

// Sums up the table itself, then, through its table interface, the counts, the selection and the
// headers of column 1 and row 1. It also gives the child index of cell (2, 3), which with 7
// columns is (2 + 1) * 8 + 3 + 1 = 28.
QString describeTable(QAccessibleInterface *table)
{
    QAccessibleTableInterface *t = table->tableInterface();
    const QRect r = table->rect();
    QAccessibleInterface *focus = table->focusChild();
    QStringList parts{QString::number(int(table->role()), 16),
                      table->text(QAccessible::Name),
                      stateText(table->state()),
                      QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()),
                      QString::number(table->childCount()),
                      QString::number(focus ? table->indexOfChild(focus) : -1)};
    if (t) {
        parts << QString::number(t->rowCount()) << QString::number(t->columnCount())
              << QString::number(t->selectedCellCount()) << QString::number(t->selectedRowCount())
              << t->columnDescription(1) << t->rowDescription(1)
              << QString::number(table->indexOfChild(t->cellAt(2, 3)));
        for (int row : t->selectedRows())
            parts << QString::number(row);
    }
    return parts.join(QLatin1Char('|'));
}

// Every cell's text is "r<row>c<column>", so a cell's name tells which model cell it reads. Row
// and column headers are numbered from 1. Only cell (1, 2) carries an accessible description,
// which describe reads as Description.
QStandardItemModel *makeModel(QObject *parent, int rows, int columns)
{
    auto *model = new QStandardItemModel(rows, columns, parent);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        model->setHeaderData(r, Qt::Vertical, QStringLiteral("ردیف %1").arg(r + 1));
    }
    for (int c = 0; c < columns; ++c)
        model->setHeaderData(c, Qt::Horizontal, QStringLiteral("ستون %1").arg(c + 1));
    model->item(1, 2)->setData(QStringLiteral("توضیح"), Qt::AccessibleDescriptionRole);
    model->item(2, 0)->setFlags(Qt::ItemIsEnabled); // not selectable
    return model;
}

// The view fills a window of its own at the same place on the screen for every view set up.
void setUp(QWidget *window, QTableView *view, QAbstractItemModel *model, Qt::LayoutDirection direction)
{
    // The window gets the fixed place and size on the screen, and the view fills it, so both views
    // in a comparison have the same boxes.
    window->setGeometry(100, 120, 320, 180);
    view->setParent(window);
    view->setGeometry(0, 0, 320, 180);
    // The direction is set on the window, so the view inherits it before the model and the columns
    // go in.
    window->setLayoutDirection(direction);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setAccessibleName(QStringLiteral("جدول"));
    // Hiding and column widths act on the header's sections for the model just set, so they come
    // after setModel. For a 7-column model, the six shown columns of 90 pixels take 540 pixels,
    // more than the view's 320, so there is something to scroll.
    view->setColumnHidden(4, true);
    for (int c = 0; c < model->columnCount(); ++c)
        view->setColumnWidth(c, 90);
    window->show();
}

// The reported box of every column header, checked against the column's own cells (whose boxes
// come from the view) and the header's place on the screen.
QStringList headerFaults(QTableView *view)
{
    QStringList faults;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QHeaderView *header = view->horizontalHeader();
    // The header bar's rectangle in screen coordinates, which every reported header box is
    // measured against.
    const QRect bar(header->mapToGlobal(QPoint(0, 0)), header->size());
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        // Each header is reached through row 0's cell, so the model must have at least one row.
        QAccessibleInterface *cell = table->tableInterface()->cellAt(0, column);
        QAccessibleInterface *head = cell->tableCellInterface()->columnHeaderCells().value(0);
        const QRect box = head->rect();
        const QRect cellBox = cell->rect();
        const QString where = QStringLiteral("column %1: ").arg(column);
        // A hidden column's header must report an empty box and the invisible state; nothing else
        // is checked for it.
        if (view->isColumnHidden(column)) {
            if (!box.isEmpty() || !head->state().invisible)
                faults << where + QStringLiteral("hidden but shown");
            continue;
        }
        // A cell's box leaves out the grid line; both start where the column does.
        if (box.left() != cellBox.left() || box.width() != view->columnWidth(column))
            faults << where + QStringLiteral("header %1+%2, cells %3+%4")
                                  .arg(box.left())
                                  .arg(box.width())
                                  .arg(cellBox.left())
                                  .arg(cellBox.width());
        if (box.top() != bar.top() || box.height() != bar.height())
            faults << where + QStringLiteral("not on the header's line");
        // A header that overlaps the bar by even one pixel counts as showing and must be neither
        // invisible nor offscreen. A header wholly outside the bar must be both.
        const bool showing = bar.intersects(box);
        if (head->state().invisible == showing || head->state().offscreen == showing)
            faults << where +
                          QStringLiteral("showing %1, state %2").arg(showing).arg(stateText(head->state()));
    }
    return faults;
}

} // namespace

// Each test function builds its own model, owned by a local QObject, and its own windows, so no
// view or accessible child carries over from one function to the next.
class TestGridAccessible : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test function creates a view.
    void initTestCase() { AccessibleControls::install(); }

    void sameAsQtTableButTheHeaders_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("scrolled");
        // Left to right unscrolled is the one case where Qt's header boxes can also be compared
        // directly with ours, further down.
        QTest::newRow("left to right") << Qt::LeftToRight << false;
        QTest::newRow("right to left") << Qt::RightToLeft << false;
        QTest::newRow("right to left, scrolled") << Qt::RightToLeft << true;
    }

    void sameAsQtTableButTheHeaders()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, scrolled);
        // owner is declared before both windows, so the model it owns is destroyed after the
        // windows and their views.
        QObject owner;
        QStandardItemModel *model = makeModel(&owner, 4, 7);
        QWidget ourWindow, theirWindow;
        // Both views are made on the heap; setUp gives them their windows as parents, and the
        // windows delete them.
        auto *ours = new DataGridView;
        auto *theirs = new QTableView;
        // Both views get the same model and the same steps, so any later difference comes from
        // their accessible tables.
        for (auto [window, view] :
             {std::pair<QWidget *, QTableView *>{&ourWindow, ours}, {&theirWindow, theirs}}) {
            setUp(window, view, model, direction);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // Row 1 is selected whole and cell (3, 5) is made current, so the selection and focus
            // fields of the descriptions have something to compare.
            view->selectionModel()->select(model->index(1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            view->setCurrentIndex(model->index(3, 5));
            // Making a cell current scrolls it into view: scroll as the case says after it.
            view->horizontalScrollBar()->setValue(scrolled ? view->horizontalScrollBar()->maximum() / 2 : 0);
        }
        QAccessibleInterface *mine = QAccessible::queryAccessibleInterface(ours);
        QAccessibleInterface *qts = QAccessible::queryAccessibleInterface(theirs);
        // The two views must give different interfaces, and ours must offer a table interface;
        // otherwise every comparison below would be checking one object against itself or against
        // nothing.
        QVERIFY(mine != qts && mine->tableInterface());
        theirs->clearFocus(); // only one window has it; the focused state is checked on its own below

        QCOMPARE(describeTable(mine), describeTable(qts));
        // The loop runs to Qt's child count; describeTable has already compared the two counts, so
        // no child of ours goes unchecked.
        for (int i = 0; i < qts->childCount(); ++i)
            QCOMPARE(describe(mine, i), describe(qts, i));
        // The view announces the current cell as child (row + 1) * (columns + 1) + column + 1.
        QAccessibleInterface *current = mine->child(4 * 8 + 5 + 1);
        // (3 + 1) * 8 + 5 + 1 = 38 is the child fetched above. It must be focused and map back to
        // row 3, column 5.
        QVERIFY(current->state().focused);
        QCOMPARE(current->tableCellInterface()->rowIndex(), 3);
        QCOMPARE(current->tableCellInterface()->columnIndex(), 5);

        // The header boxes are checked here on their own, since describe leaves them out.
        const QStringList faults = headerFaults(ours);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // Unscrolled left to right, Qt's own boxes are right: ours agree where a section shows.
        if (direction == Qt::LeftToRight && !scrolled) {
            for (int column : {0, 1, 2, 3})
                QCOMPARE(mine->child(column + 1)->rect(), qts->child(column + 1)->rect());
        }
        // A point on a header or a cell, where it shows, finds that header or cell.
        for (int row : {-1, 0}) {
            QWidget *area = row < 0 ? ours->horizontalHeader()->viewport() : ours->viewport();
            const QRect onScreen(area->mapToGlobal(QPoint(0, 0)), area->size());
            for (int column = 0; column < model->columnCount(); ++column) {
                QAccessibleInterface *c = mine->child((row + 1) * 8 + column + 1);
                // Only centres that lie on the screen are tried, since a hidden or scrolled-out
                // child has no point on screen for childAt to find.
                if (onScreen.contains(c->rect().center()))
                    QCOMPARE(mine->childAt(c->rect().center().x(), c->rect().center().y()), c);
            }
        }

        // Toggling a cell selects as Qt's does.
        mine->child(3 * 8 + 2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // Child 3 * 8 + 2 = 26 is (2 + 1) * 8 + 1 + 1, the cell at row 2, column 1, in the row
        // whose column 0 cannot be selected.
        qts->child(3 * 8 + 2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // The selected rows, and the whole table summary, must still agree after the same toggle
        // on both views.
        QCOMPARE(mine->tableInterface()->selectedRows(), qts->tableInterface()->selectedRows());
        QCOMPARE(describeTable(mine), describeTable(qts));

        // Activating a window does not take effect at once, so the focused state of the table is
        // waited for rather than read straight away.
        ourWindow.activateWindow();
        ours->setFocus();
        QTRY_VERIFY(mine->state().focused);
    }

    void scrolledOutHeadersAreOffscreen()
    {
        QObject owner;
        QWidget window;
        // The view is declared after the window, so it is destroyed first and leaves its parent;
        // in the other order the window would delete an object on the stack.
        DataGridView view;
        // Nine columns of 90 pixels, eight of them shown, need 720 pixels in a 320-pixel view, so
        // at either end of the scroll range some headers lie outside the bar.
        setUp(&window, &view, makeModel(&owner, 3, 9), Qt::RightToLeft);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&view);
        int showing = 0, offscreen = 0;
        // The counts add up over both scroll positions, so the checks below ask that some header
        // showed and some was offscreen across the two, not at each one.
        for (int value : {0, view.horizontalScrollBar()->maximum()}) {
            view.horizontalScrollBar()->setValue(value);
            const QStringList faults = headerFaults(&view);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
            for (int column = 0; column < 9; ++column) {
                const QAccessible::State s = table->child(column + 1)->state();
                showing += !s.invisible;
                offscreen += s.offscreen;
            }
        }
        QVERIFY(showing > 0);
        QVERIFY(offscreen > 0); // both ends of a grid wider than its view
    }

    // Kept children are filed again as rows come and go, with or without the view's events, and
    // the ones whose row went away are deleted rather than left pointing at nothing.
    void keptChildrenFollowTheModel_data()
    {
        QTest::addColumn<bool>("events");
        QTest::newRow("no assistive tool listening") << false;
        QTest::newRow("the view's events delivered") << true;
    }

    void keptChildrenFollowTheModel()
    {
        QFETCH(bool, events);
        QObject owner;
        // Five rows and three columns make four children a row, the row header first: row r's
        // header is child (r + 1) * 4, and its cell in column c is child (r + 1) * 4 + c + 1.
        QStandardItemModel *model = makeModel(&owner, 5, 3);
        QWidget window;
        auto *view = new DataGridView;
        setUp(&window, view, model, Qt::RightToLeft);
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
        // The change reaches the table interface only in the events case; in the other case the
        // table has nothing but the model to follow.
        const auto deliver = [&](QAccessibleTableModelChangeEvent::ModelChangeType type, int first,
                                 int last) {
            if (!events)
                return;
            QAccessibleTableModelChangeEvent event(view, type);
            event.setFirstRow(first);
            event.setLastRow(last);
            table->tableInterface()->modelChange(&event);
        };
        // Each child must be found again at its own index, and each cell must carry its model
        // cell's text as its name and sit at the index the formula gives.
        const auto everyChildInPlace = [&] {
            for (int i = 0; i < table->childCount(); ++i) {
                QAccessibleInterface *c = table->child(i);
                if (!c || table->indexOfChild(c) != i)
                    return false;
                if (QAccessibleTableCellInterface *cell = c->tableCellInterface()) {
                    if (c->text(QAccessible::Name) !=
                            model->index(cell->rowIndex(), cell->columnIndex()).data().toString() ||
                        i != (cell->rowIndex() + 1) * 4 + cell->columnIndex() + 1)
                        return false;
                }
            }
            return true;
        };
        QVERIFY(everyChildInPlace());
        // The cell is kept by its id, not by its pointer: once the object is deleted,
        // accessibleInterface returns null for that id, and that is what is checked after the
        // change.
        const QAccessible::Id gone = QAccessible::uniqueId(table->tableInterface()->cellAt(1, 1));
        // child(5 * 4) is child 20, the header of row 4, the last of the five rows.
        const QAccessible::Id lastRowHeader = QAccessible::uniqueId(table->child(5 * 4));
        // moving is kept as a pointer, because after each change the very same object must be the
        // one cellAt returns.
        QAccessibleInterface *moving = table->tableInterface()->cellAt(3, 1);

        // Removing row 1 drops cell (1, 1) and, with one row fewer, the last index. Row 3 moves up
        // to row 2 and keeps the text "r3c1", leaving (4 + 1) * (3 + 1) = 20 children.
        model->removeRows(1, 1);
        deliver(QAccessibleTableModelChangeEvent::RowsRemoved, 1, 1);
        QVERIFY(!QAccessible::accessibleInterface(gone));
        QVERIFY(!QAccessible::accessibleInterface(lastRowHeader)); // row 5 is no more
        QCOMPARE(table->tableInterface()->cellAt(2, 1), moving);
        QCOMPARE(moving->text(QAccessible::Name), QStringLiteral("r3c1"));
        QCOMPARE(table->childCount(), 5 * 4);
        QVERIFY(everyChildInPlace());

        // Two rows inserted at the top push moving from row 2 down to row 4.
        model->insertRows(0, 2);
        deliver(QAccessibleTableModelChangeEvent::RowsInserted, 0, 1);
        QCOMPARE(table->tableInterface()->cellAt(4, 1), moving);
        QVERIFY(everyChildInPlace());

        // A descending sort on column 0 reorders every row, the two empty inserted rows included,
        // so each kept cell must take on its new row's text.
        model->sort(0, Qt::DescendingOrder);
        deliver(QAccessibleTableModelChangeEvent::ModelReset, -1, -1); // what the view sends for a new layout
        QVERIFY(everyChildInPlace());

        const QAccessible::Id kept = QAccessible::uniqueId(table->tableInterface()->cellAt(0, 0));
        // clear removes the columns as well as the rows, which leaves (0 + 1) * (0 + 1) = 1 child,
        // and the kept cell (0, 0) must be deleted.
        model->clear();
        deliver(QAccessibleTableModelChangeEvent::ModelReset, -1, -1);
        QVERIFY(!QAccessible::accessibleInterface(kept));
        QCOMPARE(table->childCount(), 1);

        // Appending one row gives the model one row and one column again, and a new cell (0, 0)
        // must show the new text.
        model->appendRow(new QStandardItem(QStringLiteral("تازه")));
        QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("تازه"));
        const QAccessible::Id last = QAccessible::uniqueId(table->tableInterface()->cellAt(0, 0));
        delete view; // its table goes, and every child with it
        QVERIFY(!QAccessible::accessibleInterface(last));
    }
};

QTEST_MAIN(TestGridAccessible)
#include "tst_gridaccessible.moc"
