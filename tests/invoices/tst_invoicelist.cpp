/*
 * Exercises the invoice list screen inside a running main window. Each test starts the window over
 * the fixture data, may insert invoices, invoice lines and invoiced orders by SQL, then opens the
 * list through ShowFrame and reads its grid. Buttons are found by object name and clicked. Message
 * boxes are answered and recorded by the scripted TkvMessageBox, so a test checks what was asked
 * instead of waiting on a dialog. Globals such as InvoicesChanged, SelectedInvoiceNo and
 * CurrentUserRoll carry state between the list, the entry screen and the tests, and init and
 * cleanup rebuild the window around every test.
 */
#include "InvoiceFixture.h"
#include "TestSupport.h"

#include "app/DataModule.h"
#include "app/HandOver.h"
#include "data/InvoiceStore.h"
#include "invoices/frmInvoice.h"
#include "invoices/frmInvoices.h"
#include "shell/ScreenTable.h"
#include "shell/frmMainForm.h"
#include "widgets/grid/PeriodFilterPanel.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/kvButton.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/frames/kvMessageBox.h"

#include <QComboBox>
#include <QPointer>
#include <QtTest>

namespace {

// Collects column 0 of every shown grid row from top to bottom, so tests compare invoice numbers
// in their displayed order.
QStringList numbers(const TfrmInvoices *screen)
{
    QStringList shown;
    for (int row = 0; row < screen->grid()->rowCount(); ++row)
        shown << screen->grid()->text(row, 0);
    return shown;
}

// Looks the button up by object name anywhere below the screen, since findChild searches
// recursively, and clicks it as a user would.
void press(const QWidget *screen, const char *name)
{
    screen->findChild<TkvButton *>(QLatin1String(name))->click();
}

} // namespace

class TestInvoiceList : public QObject
{
    Q_OBJECT

    MainWindowFixture m_main;

    // The cast yields null when the screen the shell shows after ShowFrame is not a TfrmInvoices.
    TfrmInvoices *open()
    {
        ShowFrame(QStringLiteral("frmInvoices"));
        return qobject_cast<TfrmInvoices *>(m_main.form()->currentScreen());
    }

    // Invoices 1 and 2 of customer 5 on one day, 4 of customer 6 later, and 3 of kind "2" last year;
    // invoice 1 took orders 1 to 4.
    static void insertInvoices()
    {
        // Dates are zero-padded year/month/day text, so their string order is their date order;
        // the rows go in out of display order, so only the screen's sort can put them in place.
        Sql::exec(QStringLiteral(
            "INSERT INTO InvoiceList (ILST_Index, ILST_Date, ILST_TotalPrice, ILST_Mode, ILST_CUST_Code) "
            "VALUES "
            "(1, '1402/01/10', 87200, '1', 5), (2, '1402/01/10', 5, '1', 5), (3, '1401/12/01', 7, '2', 5), "
            "(4, '1402/02/01', 1234568, '1', 6)"));
        // A single line item, for invoice 1 only, so deleting invoice 1 must leave the Invoice
        // table empty.
        Sql::exec(QStringLiteral(
            "INSERT INTO Invoice (Inv_ILST_Index, Inv_Row, Inv_ArticleCode, Inv_QTY, Inv_Fee, Inv_Discount, "
            "Inv_ILST_Mode) VALUES (1, 1, 5, 30, 1000, 0, '1')"));
        // Orders 1 to 4 become invoiced under invoice 1; the other orders keep the states the
        // fixture gave them.
        Sql::exec(QStringLiteral(
            "UPDATE Orders SET ORD_Invoiced = 'TRUE', ORD_Invoiced_No = '1' WHERE ORD_IND <= 4"));
    }

private Q_SLOTS:
    // Registers the screens once for the whole run so ShowFrame can build them by name.
    void initTestCase() { Screens::registerAll(); }

    // Every test gets a fresh main window over the fixture data, and it must be showing a screen
    // before the test goes on.
    void init()
    {
        m_main.start(insertInvoiceFixture, false);
        QVERIFY(m_main.form()->currentScreen());
    }

    // Stopping the window after each test lets the next init start from the fixture again.
    void cleanup() { m_main.stop(); }

    // An empty table: the headers and one blank line; every button that needs an invoice does nothing.
    void emptyListIgnoresTheButtons()
    {
        TfrmInvoices *screen = open();
        QVERIFY(screen);
        // The model keeps one blank row while the grid reports no shown rows, so the grid's count
        // is the one that counts invoices; column 7 of the nine is hidden.
        QCOMPARE(screen->grid()->model()->rowCount(), 1);
        QCOMPARE(screen->grid()->rowCount(), 0);
        QCOMPARE(screen->grid()->columns().size(), 9);
        QVERIFY(screen->grid()->columns().at(7).hidden());
        // Edit, view, delete, print, list print and export all need a selected invoice; with none,
        // they may neither ask anything nor leave the list.
        for (const char *button : {"btnInvoiceEdit", "btnInvoiceView", "btnInvoiceDelete", "btnInvoicePrint",
                                   "btnInvoiceListPrint", "btnExportExcel"})
            press(screen, button);
        QVERIFY(TkvMessageBox::scriptedUses().isEmpty());
        QCOMPARE(m_main.form()->currentScreen(), screen);
    }

    void rowsNewestFirstWithPhonesAndAmounts()
    {
        insertInvoices();
        TfrmInvoices *screen = open();
        // Newest date comes first; invoices 1 and 2 share a date and come out as 2 then 1, so a
        // tie puts the higher number first.
        QCOMPARE(numbers(screen), QStringList({QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1"),
                                               QStringLiteral("3")}));
        QCOMPARE(screen->grid()->text(0, 2), QStringLiteral("Sara"));
        // Row 0 is invoice 4 of customer 6 with one phone; row 1 is invoice 2 of customer 5, whose
        // phones are joined by " - ". Column 6 groups the total by thousands.
        QCOMPARE(screen->grid()->text(0, 5), QStringLiteral("444"));
        QCOMPARE(screen->grid()->text(1, 5), QStringLiteral("111 - 333 - 222"));
        QCOMPARE(screen->grid()->text(0, 6), QStringLiteral("1,234,568"));
    }

    // After a save or a delete the list shows every invoice again; the drop-down keeps its item.
    void reloadsToAllAfterAChange()
    {
        insertInvoices();
        TfrmInvoices *screen = open();
        // The list is narrowed by period and by customer 6 until only invoice 4 is left, and then
        // the change flag is raised as a save or delete would raise it.
        QComboBox *period = screen->filterPanel()->dateSelect();
        period->setCurrentIndex(1); // this year
        screen->ApplyInvoiceFilter(QStringLiteral("CustomerSelected"), QStringLiteral("6"));
        QCOMPARE(numbers(screen), QStringList({QStringLiteral("4")}));
        InvoicesChanged.raise();
        // QTRY_COMPARE keeps processing events until the list matches, so the reload may come
        // after raise() returns.
        QTRY_COMPARE(numbers(screen), QStringList({QStringLiteral("4"), QStringLiteral("2"),
                                                   QStringLiteral("1"), QStringLiteral("3")}));
        // The screen resets the flag once it has handled it.
        QVERIFY(!InvoicesChanged);
        QCOMPARE(period->currentText(), QStringLiteral("فاکتورهای سال جاری"));
    }

    void editAndViewOpenTheEntryScreen_data()
    {
        // Each row pairs a button with the mode the entry screen must open in: 1 for edit, 3 for
        // view and 0 for add.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::newRow("edit") << "btnInvoiceEdit" << 1;
        QTest::newRow("view") << "btnInvoiceView" << 3;
        QTest::newRow("add") << "btnInvoiceAdd" << 0;
    }

    void editAndViewOpenTheEntryScreen()
    {
        QFETCH(QString, button);
        QFETCH(int, mode);
        insertInvoices();
        TfrmInvoices *screen = open();
        // In newest-first order row 2 is invoice 1, which SelectedInvoiceNo must name after edit
        // or view; add does not use the selection, so its number is not checked.
        screen->grid()->selectRow(2);
        press(screen, qPrintable(button));
        auto *invoice = qobject_cast<TfrmInvoice *>(m_main.form()->currentScreen());
        QVERIFY(invoice);
        QCOMPARE(invoice->mode(), mode);
        if (mode != 0)
            QCOMPARE(SelectedInvoiceNo, QStringLiteral("1"));
    }

    // A viewer is refused; "no" keeps the invoice; "yes" deletes it and opens its orders again.
    void deleteAsksAndReleasesTheOrders()
    {
        insertInvoices();
        TfrmInvoices *screen = open();
        screen->grid()->selectRow(2);

        // Roll 2 gets one message and no question; the roll goes back to 1 before the real delete
        // attempts.
        CurrentUserRoll = 2;
        press(screen, "btnInvoiceDelete");
        QCOMPARE(TkvMessageBox::scriptedUses().size(), 1);
        QCOMPARE(TkvMessageBox::scriptedUses().first().message,
                 QStringLiteral("شما به عنوان کاربر بیننده حق هیچگونه تغییرات در سیستم را ندارید."));
        CurrentUserRoll = 1;

        // Clears the recorded uses, then scripts "no" as the answer to the next question.
        TkvMessageBox::clearScript();
        TkvMessageBox::scriptAnswers({false});
        press(screen, "btnInvoiceDelete");
        // The question names the invoice, its date and its customer.
        QCOMPARE(TkvMessageBox::scriptedUses().first().message,
                 QStringLiteral("آیا مطمئن به حذف فاکتور فروش شماره « %1 » به تاریخ %2 برای %3 هستید؟")
                     .arg(screen->selectedField(QStringLiteral("ILST_Index")),
                          screen->selectedField(QStringLiteral("ILST_Date")), screen->customerOfSelected()));
        // customerOfSelected gives more than the bare name but must contain CUST_Name; the two
        // button texts are checked, and after "no" all four invoices remain.
        QVERIFY(screen->customerOfSelected().contains(screen->selectedField(QStringLiteral("CUST_Name"))));
        QCOMPARE(TkvMessageBox::scriptedUses().first().okText, QStringLiteral("بله"));
        QCOMPARE(TkvMessageBox::scriptedUses().first().abortText, QStringLiteral("خیر"));
        QCOMPARE(rowCount("InvoiceList"), 4);

        // After "yes" the list reloads without invoice 1 and its line is gone. Orders 1 to 4 go
        // back to not invoiced with no number, while order 5, under invoice 3, keeps its state;
        // each entry reads index:invoiced:number.
        TkvMessageBox::scriptAnswers({true});
        press(screen, "btnInvoiceDelete");
        QTRY_COMPARE(numbers(screen),
                     QStringList({QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(rowCount("Invoice"), 0);
        QCOMPARE(orderStates(), QStringList({QStringLiteral("1:FALSE:"), QStringLiteral("2:FALSE:"),
                                             QStringLiteral("3:FALSE:"), QStringLiteral("4:FALSE:"),
                                             QStringLiteral("5:TRUE:3"), QStringLiteral("6:FALSE:")}));
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestInvoiceList)
#include "tst_invoicelist.moc"
