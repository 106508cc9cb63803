/*
 * Tests the list screen TList end to end by setting the global input slots and PickKind, building
 * a list, and checking its caption, codes, preselected row, visible columns and buttons. init
 * gives each test a fresh program folder holding the list fixture, with HandOver cleared and an
 * empty message-box answer script. cleanup flushes pending events before clearing the script and
 * dropping the folder. Later tests check that choosing raises only the HandOver flags of the
 * list's own kind and fills the matching slot, that empty lists and closing raise nothing, and how
 * the main form keeps or replaces an open list.
 */
#include "ListFixture.h"
#include "TestSupport.h"

#include "app/DataModule.h"
#include "app/HandOver.h"
#include "masterdata/List.h"
#include "widgets/look/kvButton.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/kvMessageBox.h"
#include "shell/ScreenTable.h"
#include "widgets/frames/Screens.h"
#include "shell/frmMainForm.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

using HandOver::Flag;
// The six pick flags a list can raise; the tests walk all of them to prove that only the expected
// ones end up set.
const QList<Flag> PickFlags = {Flag::ArticlePicked,   Flag::CustomerPicked, Flag::FilterCustomerPicked,
                               Flag::CostGroupPicked, Flag::CostPicked,     Flag::CostLinePicked};

// Reads column 0 of every grid row in display order, so a comparison checks both which codes are
// listed and their order.
QStringList shownCodes(const TList &list)
{
    QStringList codes;
    for (int row = 0; row < list.grid()->rowCount(); ++row)
        codes << list.grid()->text(row, 0);
    return codes;
}

// Gives an empty string when no row is selected (selectedRow below 0), which is what the data rows
// for empty lists expect.
QString selectedCode(const TList &list)
{
    const int row = list.grid()->selectedRow();
    return row < 0 ? QString() : list.grid()->text(row, 0);
}

// Uses isVisibleTo(&list) so that visibility is judged relative to the list itself, which holds
// even though the list in kinds() is never shown.
bool buttonShown(const TList &list, const char *name)
{
    return list.findChild<TkvButton *>(QLatin1String(name))->isVisibleTo(&list);
}

// Fills the four global slots a list reads while it is being constructed, in the same order as the
// inputs column of kinds_data.
void setSlots(const QString &customer, const QString &article, const QString &group, const QString &cost)
{
    SelectedCustomerCode = customer;
    SelectedArticleCode = article;
    SelectedCostGroupID = group;
    SelectedCostID = cost;
}

} // namespace

class TestList : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

private Q_SLOTS:
    void initTestCase() { Screens::registerAll(); }

    // Each test starts from its own folder and fixture rows, with no raised flags and no scripted
    // message-box answers, so picks and rows from one test cannot leak into the next.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        FirstRun = false;
        HandOver::reset();
        TkvMessageBox::scriptAnswers({});
        insertListFixture();
    }

    void cleanup()
    {
        QCoreApplication::processEvents();
        TkvMessageBox::clearScript();
        HandOver::reset();
        m_folder.reset();
    }

    // Each row puts misleading values into the slots its kind does not read. For example, kind 1
    // gets customer 13, yet it lists articles 1 and 2 and preselects article 2 from the article
    // slot.
    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("inputs"); // customer, article, cost group, cost
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("visibleColumns");

        const QString invoices = QStringLiteral("Ѻ فاکتورهای مشتری");
        QTest::newRow("0 invoices") << 0
                                    << QStringList{QStringLiteral("12"), QStringLiteral("2"),
                                                   QStringLiteral("2"), QStringLiteral("20")}
                                    << invoices + QStringLiteral(" « Ali »")
                                    << QStringList{QStringLiteral("2"), QStringLiteral("1")}
                                    << QStringLiteral("2") << 7;
        // An empty customer code lists nothing and drops the « name » part from the caption, but
        // the column layout stays at 7 visible columns.
        QTest::newRow("0 empty code")
            << 0
            << QStringList{QStringLiteral(""), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("20")}
            << invoices << QStringList() << QStringLiteral("") << 7;
        QTest::newRow("1 articles") << 1
                                    << QStringList{QStringLiteral("13"), QStringLiteral("2"),
                                                   QStringLiteral("1"), QStringLiteral("11")}
                                    << QStringLiteral("Ѻ لیست محصولات")
                                    << QStringList{QStringLiteral("1"), QStringLiteral("2")}
                                    << QStringLiteral("2") << 8;
        QTest::newRow("2 customers") << 2
                                     << QStringList{QStringLiteral("13"), QStringLiteral("2"),
                                                    QStringLiteral("1"), QStringLiteral("11")}
                                     << QStringLiteral("Ѻ لیست مشتری ها")
                                     << QStringList{QStringLiteral("12"), QStringLiteral("13"),
                                                    QStringLiteral("14")}
                                     << QStringLiteral("13") << 15;
        // An unknown customer code 99 falls back to the first row, 12, instead of leaving nothing
        // selected.
        QTest::newRow("3 customers, unknown code")
            << 3
            << QStringList{QStringLiteral("99"), QStringLiteral("2"), QStringLiteral("1"),
                           QStringLiteral("11")}
            << QStringLiteral("Ѻ لیست مشتری ها")
            << QStringList{QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")} << "12" << 15;
        QTest::newRow("4 cost groups")
            << 4
            << QStringList{QStringLiteral("13"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("11")}
            << QStringLiteral("Ѻ لیست گروه هزینه ها")
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}
            << QStringLiteral("2") << 2;
        QTest::newRow("5 costs of a group")
            << 5
            << QStringList{QStringLiteral("13"), QStringLiteral("2"), QStringLiteral("1"),
                           QStringLiteral("11")}
            << QStringLiteral("Ѻ لیست هزینه ها") << QStringList{QStringLiteral("10"), QStringLiteral("11")}
            << QStringLiteral("11") << 3;
        QTest::newRow("6 customer's orders")
            << 6
            << QStringList{QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("2"),
                           QStringLiteral("20")}
            << QStringLiteral("Ѻ حواله های مشتری « Ali »")
            << QStringList{QStringLiteral("2"), QStringLiteral("1")} << "2" << 13;
        QTest::newRow("7 article's sales")
            << 7
            << QStringList{QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("20")}
            << QStringLiteral("Ѻ لیست فروش محصول « Sand »")
            << QStringList{QStringLiteral("1"), QStringLiteral("3")} << "1" << 13;
        QTest::newRow("8 cost's documents")
            << 8
            << QStringList{QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("2"),
                           QStringLiteral("10")}
            << "Ѻ لیست هزینه ها « Diesel »" << QStringList{QStringLiteral("1")} << QStringLiteral("1") << 9;
        // The cost code "10x" is not a number, so no rows and no name appear, while the 9 visible
        // columns remain.
        QTest::newRow("8 code not a number")
            << 8
            << QStringList{QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("2"),
                           QStringLiteral("10x")}
            << QStringLiteral("Ѻ لیست هزینه ها") << QStringList() << QStringLiteral("") << 9;
        // Kind 9 gives an empty caption, no rows and no visible columns.
        QTest::newRow("9 loads nothing") << 9
                                         << QStringList{QStringLiteral("12"), QStringLiteral("2"),
                                                        QStringLiteral("2"), QStringLiteral("10")}
                                         << QStringLiteral("") << QStringList() << QStringLiteral("") << 0;
    }

    // Report kinds show only Print, while pick kinds show Select and Search instead. EditMode
    // reads 3 after any kind is built.
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, inputs);
        QFETCH(QString, title);
        QFETCH(QStringList, codes);
        QFETCH(QString, selected);
        QFETCH(int, visibleColumns);
        PickKind = kind;
        setSlots(inputs[0], inputs[1], inputs[2], inputs[3]);
        TList list;
        QCOMPARE(list.findChild<GlyphLabel *>(QStringLiteral("lblListName"))->caption(), title);
        QCOMPARE(shownCodes(list), codes);
        QCOMPARE(selectedCode(list), selected);
        // Counts only non-hidden columns. For example, kind 2 loads 17 columns in the loader test,
        // and 15 of them show here.
        int visible = 0;
        for (const GridColumn &column : list.grid()->columns())
            visible += column.hidden() ? 0 : 1;
        QCOMPARE(visible, visibleColumns);
        // The report kinds are 0, 6, 7 and 8; every other kind is a picker.
        const bool report = kind == 0 || (kind >= 6 && kind <= 8);
        QCOMPARE(buttonShown(list, "btnSelect"), !report);
        QCOMPARE(buttonShown(list, "btnSearch"), !report);
        QCOMPARE(buttonShown(list, "btnPrint"), report);
        QCOMPARE(EditMode, 3);
    }

    // Checks formatted cells. The phone column joins two numbers with " - ", and money cells get
    // thousands separators. In the sales list, column 10's 18,000 equals column 9's 30,000 minus
    // column 8's 12,000.
    void reportCells()
    {
        PickKind = 0;
        SelectedCustomerCode = QStringLiteral("12");
        {
            // Each inner scope destroys its list before the next one is built from the changed
            // slots.
            TList invoices;
            QCOMPARE(invoices.grid()->columns().at(5).header, QStringLiteral("تلفن/فاکس"));
            QCOMPARE(invoices.grid()->text(0, 5), QStringLiteral("111 - 222"));
            QCOMPARE(invoices.grid()->text(1, 6), QStringLiteral("100,000"));
        }
        // Customer 13 has a second telephone where customer 12 has a fax, so the cell becomes "111
        // - 333".
        SelectedCustomerCode = QStringLiteral("13");
        {
            TList invoices;
            QCOMPARE(invoices.grid()->text(0, 5), QStringLiteral("111 - 333"));
        }
        PickKind = 7;
        SelectedArticleCode = QStringLiteral("1");
        TList sales;
        QCOMPARE(sales.grid()->columns().at(10).header, QStringLiteral("وزن کل"));
        QCOMPARE(sales.grid()->text(0, 5), QStringLiteral("67 - 345 ب 12"));
        QCOMPARE(sales.grid()->text(0, 8), QStringLiteral("12,000"));
        QCOMPARE(sales.grid()->text(0, 9), QStringLiteral("30,000"));
        QCOMPARE(sales.grid()->text(0, 10), QStringLiteral("18,000"));
        QCOMPARE(sales.grid()->text(1, 10), QString()); // no empty weight: no difference, no error
    }

    // Kinds 4 and 5 also raise CostLinePicked alongside their own flag, while the report kinds
    // raise nothing.
    void choosing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("flags");
        QTest::newRow("1 article") << 1 << "2" << QList<int>{int(Flag::ArticlePicked)};
        QTest::newRow("2 customer") << 2 << "13" << QList<int>{int(Flag::CustomerPicked)};
        QTest::newRow("3 filter customer") << 3 << "13" << QList<int>{int(Flag::FilterCustomerPicked)};
        QTest::newRow("4 cost group")
            << 4 << "2" << QList<int>{int(Flag::CostGroupPicked), int(Flag::CostLinePicked)};
        QTest::newRow("5 cost") << 5 << "11" << QList<int>{int(Flag::CostPicked), int(Flag::CostLinePicked)};
        QTest::newRow("0 report") << 0 << "1" << QList<int>();
        QTest::newRow("6 report") << 6 << "1" << QList<int>();
        QTest::newRow("7 report") << 7 << "3" << QList<int>();
        QTest::newRow("8 report") << 8 << "1" << QList<int>();
    }

    // Each kind raises exactly its flags (others left as they were) and closes; a report closes on
    // Enter and raises nothing.
    void choosing()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QList<int>, flags);
        // Runs twice: first with every flag low, then with each flag outside the expected set
        // raised beforehand. The second pass proves that a pick leaves unrelated flags untouched
        // rather than clearing them.
        for (bool othersRaised : {false, true}) {
            HandOver::reset();
            for (Flag other : PickFlags) {
                if (!flags.contains(int(other)) && othersRaised)
                    HandOver::flag(other).raise();
            }
            QCoreApplication::processEvents();
            PickKind = kind;
            // Known slot values let the default branch check that report kinds overwrite none of
            // them.
            setSlots(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("10"));
            // The list is created with new and has no parent here; QPointer turns null once the
            // list deletes itself.
            QPointer<TList> list = new TList;
            list->show();
            // Selects by the first column's field; the check fails if the code is not listed at
            // all.
            QVERIFY(list->grid()->selectValue(list->grid()->columns().first().field, code));
            QTest::keyClick(list->grid()->view(), Qt::Key_Return);

            // A flag must be set if the kind raises it, or if it was raised beforehand in the
            // second pass.
            for (Flag flag : PickFlags)
                QCOMPARE(bool(HandOver::flag(flag)), flags.contains(int(flag)) || othersRaised);
            switch (kind) {
            case 1:
                QCOMPARE(SelectedArticleCode, code);
                break;
            case 2:
            case 3:
                QCOMPARE(SelectedCustomerCode, code);
                break;
            case 4:
                QCOMPARE(SelectedCostGroupID, code);
                break;
            case 5:
                QCOMPARE(SelectedCostID, code);
                break;
            // Report kinds 0, 6, 7 and 8 leave all slots at the values set before the list was
            // built.
            default:
                QCOMPARE(SelectedCustomerCode, QStringLiteral("12"));
                QCOMPARE(SelectedArticleCode, QStringLiteral("1"));
                QCOMPARE(SelectedCostID, QStringLiteral("10"));
            }
            QVERIFY(list); // released after the current event
            // QTRY_VERIFY keeps the event loop running until the list's deferred deletion has
            // happened.
            QTRY_VERIFY(!list);
        }
    }

    // Pressing Select on an empty list and closing a list that has a selected row both end the
    // list. Neither one raises a flag or fills the cost or customer slot.
    void selectOnAnEmptyListAndBackRaiseNothing()
    {
        PickKind = 5;
        // Cost group 3 is listed in the fixture but has no costs, so the kind 5 list is empty.
        SelectedCostGroupID = QStringLiteral("3"); // a group without costs
        QPointer<TList> empty = new TList;
        QCOMPARE(empty->grid()->rowCount(), 0);
        empty->findChild<TkvButton *>(QStringLiteral("btnSelect"))->click();
        QTRY_VERIFY(!empty);

        PickKind = 2;
        QPointer<TList> customers = new TList;
        // Row 1 is selected, yet Close still picks nothing.
        customers->grid()->selectRow(1);
        customers->findChild<TkvButton *>(QStringLiteral("btnClose"))->click();
        QTRY_VERIFY(!customers);
        for (Flag flag : PickFlags)
            QVERIFY(!HandOver::flag(flag));
        QVERIFY(SelectedCostID.isEmpty());
        QVERIFY(SelectedCustomerCode.isEmpty());
    }

    // A picker used while this list waited underneath moved PickKind; the pick still answers the
    // request the list shows.
    void choiceAnswersTheListsOwnKind()
    {
        // The list keeps the kind it was built with. Changing PickKind to 2 afterwards does not
        // alter what Select answers; the pick resets PickKind to 3 and raises only
        // FilterCustomerPicked.
        PickKind = 3;
        QPointer<TList> list = new TList;
        PickKind = 2;
        // Row 2 of customers 12, 13, 14 is customer 14.
        list->grid()->selectRow(2);
        list->btnSelectClick();
        QCOMPARE(PickKind, 3);
        QVERIFY(FilterCustomerPicked);
        QVERIFY(!CustomerPicked);
        QCOMPARE(SelectedCustomerCode, QStringLiteral("14"));
        QTRY_VERIFY(!list);
    }

    // Asked for again: the same kind and inputs bring the open list back; anything else replaces
    // it, the old one ending without a pick; closing shows the screen underneath.
    void mainWindowKeepsOrReplacesTheOpenList()
    {
        // The form opens its home screen asynchronously, so the test waits for currentScreen
        // before remembering it.
        TfrmMainForm form;
        QTRY_VERIFY(form.currentScreen());
        QWidget *home = form.currentScreen();

        PickKind = 3;
        SelectedCustomerCode = QStringLiteral("13");
        ShowFrame(QStringLiteral("List"));
        QPointer<TList> filter = qobject_cast<TList *>(form.currentScreen());
        QVERIFY(filter);
        // The first list screen is named List1, and a replacement later takes the same name,
        // leaving exactly one child with it.
        QCOMPARE(filter->objectName(), QStringLiteral("List1"));
        QCOMPARE(selectedCode(*filter), QStringLiteral("13"));
        filter->grid()->selectRow(2);

        // Leaving and asking again with the same kind and customer brings back the same widget.
        // Its selection stays on 14 rather than returning to the slot's 13.
        form.btnHomeClick();
        ShowFrame(QStringLiteral("List"));
        QCOMPARE(form.currentScreen(), filter.data()); // brought back as it was
        QCOMPARE(selectedCode(*filter), QStringLiteral("14"));

        // A different kind builds a new list; the old one is deleted later without raising any
        // flag.
        PickKind = 0;
        SelectedCustomerCode = QStringLiteral("12");
        ShowFrame(QStringLiteral("List"));
        QPointer<TList> invoices = qobject_cast<TList *>(form.currentScreen());
        QVERIFY(invoices && invoices != filter);
        QCOMPARE(invoices->kind(), 0);
        QCOMPARE(form.findChildren<TList *>(QStringLiteral("List1")).size(), 1);
        QTRY_VERIFY(!filter);
        for (Flag flag : PickFlags)
            QVERIFY(!HandOver::flag(flag));

        // The same kind with another customer still counts as a different request, so the list is
        // replaced.
        SelectedCustomerCode = QStringLiteral("13"); // same kind, another customer
        ShowFrame(QStringLiteral("List"));
        QPointer<TList> other = qobject_cast<TList *>(form.currentScreen());
        QVERIFY(other && other != invoices);
        QTRY_VERIFY(!invoices);

        // After closing, the screen from before the lists reappears rather than any replaced list.
        other->btnCloseClick();
        QTRY_VERIFY(!other);
        QCOMPARE(form.currentScreen(), home);
    }
};

QTEST_MAIN(TestList)
#include "tst_list.moc"
