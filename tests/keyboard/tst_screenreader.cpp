#include "../invoices/InvoiceFixture.h"
#include "TestSupport.h"

#include "app/HandOver.h"
#include "shell/ScreenTable.h"
#include "shell/frmMainForm.h"
#include "users/frmLogin.h"
#include "widgets/frames/Screens.h"
#include "widgets/grid/DataGridView.h"
#include "widgets/look/AccessibleControls.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

namespace {

// Every control a user can reach or press in the window's accessible tree, as a screen reader walks
// it, that has no name: "class objectName (role)".
void unnamedControls(QAccessibleInterface *iface, QStringList *unnamed, int *controls)
{
    if (!iface || iface->state().invisible)
        return;
    QObject *object = iface->object();
    auto *widget = object && object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;
    // The editor inside a drop-down or a number box speaks through its box.
    const bool inner = widget && widget->parentWidget() &&
                       (qobject_cast<QComboBox *>(widget->parentWidget()) ||
                        qobject_cast<QAbstractSpinBox *>(widget->parentWidget()));
    if (widget && !inner && widget->isVisible() && widget->isEnabled()) {
        const QAccessible::Role role = iface->role();
        const bool pressable = !iface->actionInterface() ? false : !iface->actionInterface()->actionNames().isEmpty();
        const bool interactive = widget->focusPolicy() != Qt::NoFocus || role == QAccessible::Button ||
                                 role == QAccessible::PushButton || role == QAccessible::Link ||
                                 (pressable && role != QAccessible::StaticText && role != QAccessible::Client);
        const bool picture = role == QAccessible::StaticText && qobject_cast<QLabel *>(widget) &&
                             !static_cast<QLabel *>(widget)->pixmap().isNull();
        *controls += interactive || picture;
        if ((interactive || picture) && iface->text(QAccessible::Name).trimmed().isEmpty())
            *unnamed << QStringLiteral("%1 %2 (%3)")
                            .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                            .arg(int(role), 0, 16);
    }
    for (int i = 0; i < iface->childCount(); ++i)
        unnamedControls(iface->child(i), unnamed, controls);
}

// The unnamed controls of a window; a window whose tree shows fewer controls than it has is
// reported too (the walk must reach them to vouch for them).
QStringList unnamedIn(QWidget *window, int atLeast)
{
    QStringList unnamed;
    int controls = 0;
    unnamedControls(QAccessible::queryAccessibleInterface(window), &unnamed, &controls);
    if (controls < atLeast)
        unnamed << QStringLiteral("only %1 controls reached").arg(controls);
    return unnamed;
}

// Every column header of the grid's accessible table: its role, its name (the column's caption)
// and, for a shown section, its box, which is the section's box in the header mapped to the screen.
// Returns the faults and counts the headers on the screen.
QStringList headerFaults(DataGridView *view, int *shown)
{
    QStringList faults;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QHeaderView *header = view->horizontalHeader();
    const int columns = view->model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        QAccessibleInterface *cell = table->child(column + 1);
        const QString caption = view->model()->headerData(column, Qt::Horizontal).toString();
        const QString grid = view->parentWidget()->objectName();
        const QString where = QStringLiteral("%1 column %2 (%3): ").arg(grid).arg(column).arg(caption);
        if (cell->role() != QAccessible::ColumnHeader || cell->text(QAccessible::Name) != caption) {
            faults << where + QStringLiteral("named %1").arg(cell->text(QAccessible::Name));
            continue;
        }
        if (header->isSectionHidden(column)) {
            if (!cell->state().invisible)
                faults << where + QStringLiteral("hidden, not invisible");
            continue;
        }
        const QRect inHeader(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                             header->viewport()->height());
        if (!header->viewport()->rect().intersects(inHeader)) {
            if (!cell->state().invisible || !cell->state().offscreen)
                faults << where + QStringLiteral("scrolled out, not offscreen");
            continue;
        }
        const QRect onScreen(header->viewport()->mapToGlobal(inHeader.topLeft()), inHeader.size());
        const auto text = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        if (cell->rect() != onScreen || cell->state().invisible)
            faults << where + QStringLiteral("at %1, shown at %2").arg(text(cell->rect()), text(onScreen));
        ++*shown;
    }
    return faults;
}

DataGridView *gridOf(QWidget *screen)
{
    for (DataGridView *view : screen->findChildren<DataGridView *>()) {
        if (view->isVisible())
            return view;
    }
    return nullptr;
}

} // namespace

// The screens of a clerk's day read by a screen reader: every box is tied to its label, every
// button, link and picture has a name.
class TestScreenReader : public QObject
{
    Q_OBJECT

    MainWindowFixture m_main;

private Q_SLOTS:
    void initTestCase()
    {
        AccessibleControls::install(); // the application object does it in the program
        QApplication::setLayoutDirection(Qt::RightToLeft);
        Screens::registerAll();
    }

    void cleanup() { m_main.stop(); }

    void everyControlHasAName()
    {
        m_main.start(insertInvoiceFixture);
        QVERIFY(m_main.activeScreen());
        {
            TfrmLogin login;
            login.show();
            QVERIFY(QTest::qWaitForWindowExposed(&login));
            QStringList unnamed = unnamedIn(&login, 5);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        }
        QTRY_VERIFY(m_main.form()->isVisible());
        QStringList unnamed = unnamedIn(m_main.form(), 15);
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("home: ") + unnamed.join(QStringLiteral(", "))));

        for (const char *screen : {"frmInvoice", "frmDocumentsDetails", "frmOrders", "frmInvoices"}) {
            ShowFrame(QLatin1String(screen));
            QTRY_COMPARE(m_main.form()->currentScreen()->objectName(), QLatin1String(screen) + QLatin1Char('1'));
            unnamed = unnamedIn(m_main.form(), 15);
            QVERIFY2(unnamed.isEmpty(), qPrintable(QLatin1String(screen) + QStringLiteral(": ") +
                                                   unnamed.join(QStringLiteral(", "))));
        }

        QStringList inOrder;
        ModalHandler order(QStringLiteral("frmOrder"), [&inOrder](QWidget *dialog) {
            inOrder = unnamedIn(dialog, 20);
            static_cast<QDialog *>(dialog)->reject();
        });
        OrderFormMode = FormMode::New;
        Screens::openDialog(QStringLiteral("frmOrder"), m_main.form());
        QVERIFY(order.seen());
        QVERIFY2(inOrder.isEmpty(), qPrintable(QStringLiteral("order: ") + inOrder.join(QStringLiteral(", "))));
    }

    // A grid's column headers are read where they are drawn: right to left, and scrolled.
    void gridHeadersWhereTheyShow()
    {
        m_main.start(insertInvoiceFixture);
        QVERIFY(m_main.activeScreen());
        DataGridView *view = nullptr;
        for (const char *screen : {"frmOrders", "frmInvoices"}) {
            ShowFrame(QLatin1String(screen));
            QTRY_COMPARE(m_main.form()->currentScreen()->objectName(),
                         QLatin1String(screen) + QLatin1Char('1'));
            view = gridOf(m_main.form()->currentScreen());
            QVERIFY(view);
            QCOMPARE(view->layoutDirection(), Qt::RightToLeft);
            int shown = 0;
            const QStringList faults = headerFaults(view, &shown);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
            QVERIFY(shown > 2);
        }

        // Wider columns than the grid holds, scrolled to the middle.
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            if (!view->isColumnHidden(column))
                view->setColumnWidth(column, 220);
        }
        QScrollBar *bar = view->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        int shown = 0;
        const QStringList faults = headerFaults(view, &shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QVERIFY(shown > 0);
    }

    // The invoice's line grid: its headers, and the cell editor holding the focus while the table
    // names the cell it edits.
    void lineGridEditorHasTheFocus()
    {
        m_main.start(insertInvoiceFixture);
        QVERIFY(m_main.activeScreen());
        ShowFrame(QStringLiteral("frmInvoice"));
        QTRY_COMPARE(m_main.form()->currentScreen()->objectName(), QStringLiteral("frmInvoice1"));
        DataGridView *view = gridOf(m_main.form()->currentScreen());
        QVERIFY(view);
        int shown = 0;
        const QStringList faults = headerFaults(view, &shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        QAbstractItemModel *model = view->model();
        QVERIFY(model->rowCount() > 0);
        QModelIndex editable;
        for (int column = 0; column < model->columnCount() && !editable.isValid(); ++column) {
            if (!view->isColumnHidden(column) && (model->flags(model->index(0, column)) & Qt::ItemIsEditable))
                editable = model->index(0, column);
        }
        QVERIFY(editable.isValid());
        m_main.form()->activateWindow();
        view->setFocus();
        view->setCurrentIndex(editable);
        view->edit(editable);
        QTRY_VERIFY(QApplication::focusWidget() && view->isAncestorOf(QApplication::focusWidget()));

        QAccessibleInterface *editor = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QVERIFY(editor->state().focused);
        QCOMPARE(QAccessible::queryAccessibleInterface(m_main.form())->focusChild(), editor);
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
        QAccessibleInterface *cell = table->focusChild();
        QVERIFY(cell);
        // The child the view names in its focus event.
        QCOMPARE(table->indexOfChild(cell),
                 (editable.row() + 1) * (model->columnCount() + 1) + editable.column() + 1);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QVERIFY(cell->state().focused);
    }
};

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
