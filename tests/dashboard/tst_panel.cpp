/*
 * Drives the home screen's dashboard inside the main window against the small fixture yard. The
 * clock is pinned to 1403/12/30 10:00, so today is the fixture's last day. init starts the window
 * afresh for each test and cleanup stops it. The tests cover an order from the quick action
 * refreshing the figures, a viewer's roll hiding every amount, and the keyboard path from an
 * unbilled customer's link to a filled invoice screen.
 */
#include "DashboardFixture.h"
#include "TestSupport.h"

#include "app/HandOver.h"
#include "shell/ScreenTable.h"
#include "shell/frmMainForm.h"
#include "util/Clock.h"
#include "widgets/entry/NumberEdit.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/kvButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

QString text(QWidget *screen, const char *label)
{
    // The returned marker makes a missing or renamed label fail the comparison with a readable
    // value instead of crashing.
    auto *found = screen->findChild<QLabel *>(QLatin1String(label));
    return found ? found->text() : QStringLiteral("<none>");
}

bool shown(QWidget *screen, const char *name)
{
    auto *found = screen->findChild<QWidget *>(QLatin1String(name));
    // isVisibleTo answers relative to the screen, so the check holds whether or not the window
    // itself is shown.
    return found && found->isVisibleTo(screen);
}

} // namespace

// The dashboard on the home screen: its figures after a save, what a viewer sees, and its links.
class TestDashboardPanel : public QObject
{
    Q_OBJECT

    MainWindowFixture m_main;

    QWidget *home() { return m_main.form()->currentScreen(); }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // The screens are registered once, before any window starts and opens the home screen.
        Screens::registerAll();
    }

    void init()
    {
        Clock::set(QDateTime(hijriDay(1403, 12, 30), QTime(10, 0)));
        m_main.start(insertDashboardFixture);
        QVERIFY(m_main.activeScreen());
        // Waiting for 2 trucks, orders 3 and 4 of 1403/12/30, makes sure the first dashboard
        // reading has arrived before a test starts.
        QTRY_COMPARE(text(home(), "lblTodayTrucks"), QStringLiteral("2"));
    }

    void cleanup()
    {
        m_main.stop();
        // Resetting the clock keeps the pinned time from leaking into later tests.
        Clock::reset();
    }

    // An order saved from the home screen's quick action shows in today's trucks and tonnes.
    void savedOrderCountsAtOnce()
    {
        // 8,000 kg of Sand plus 5,000 kg of Gravel today gives 13 tonnes.
        QCOMPARE(text(home(), "lblTodayTonnes"), QStringLiteral("13 تن"));
        QCOMPARE(text(home(), "lblOpenOrders"), QStringLiteral("3"));
        ModalHandler order(QStringLiteral("frmOrder"), [](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("edtORD_CUST_Code"))->setText(QStringLiteral("1"));
            dialog->findChild<QLineEdit *>(QStringLiteral("edtORD_Article_Code"))->setText(QStringLiteral("10"));
            dialog->findChild<NumberEdit *>(QStringLiteral("edtORD_NetWeight"))->setValue(12000);
            dialog->findChild<NumberEdit *>(QStringLiteral("edtORD_FullWeight"))->setValue(30000);
            // The handler fills and saves the order dialog when it opens modally; the new load is
            // 30,000 - 12,000 = 18,000 kg.
            dialog->findChild<TkvButton *>(QStringLiteral("btnSave"))->click();
        });
        home()->findChild<QToolButton *>(QStringLiteral("btnOrder"))->click();
        QVERIFY(order.seen());
        QTRY_COMPARE(text(home(), "lblTodayTrucks"), QStringLiteral("3"));
        // 13 + 18 = 31 tonnes today, and Sand rises to 8 + 18 = 26.
        QCOMPARE(text(home(), "lblTodayTonnes"), QStringLiteral("31 تن"));
        QCOMPARE(text(home(), "lblMonthTrucks"), QStringLiteral("5"));
        QCOMPARE(text(home(), "lblOpenOrders"), QStringLiteral("4"));
        QCOMPARE(text(home(), "lblTodayArticle1"), QStringLiteral("Sand"));
        QCOMPARE(text(home(), "lblTodayArticleTonnes1"), QStringLiteral("26 تن"));
    }

    // A viewer sees trucks and tonnes; no amount, no plot of amounts, no link to a new invoice.
    void viewerSeesNoAmounts()
    {
        QVERIFY(shown(home(), "lblTodayCosts"));
        QCOMPARE(text(home(), "lblTodayCosts"), QStringLiteral("500,000 ریال"));
        QTRY_VERIFY(shown(home(), "pnlCostsPlot"));
        QVERIFY(text(home(), "lblUnbilled1").contains(QLatin1String("<a ")));

        // Roll 2 is a viewer. Raising OrdersChanged makes the dashboard read again under the new
        // roll.
        CurrentUserRoll = 2;
        OrdersChanged.raise();
        QTRY_VERIFY(!shown(home(), "lblTodayCosts"));
        QTRY_VERIFY(!shown(home(), "pnlCostsPlot"));
        for (const char *amount : {"lblTodayInvoiced", "lblMonthInvoiced", "lblMonthCosts", "lblOpenValue",
                                   "pnlInvoicedPlot", "pnlCostsPlot"})
            QVERIFY2(!shown(home(), amount), amount);
        // Without amounts, customers are ranked by tonnes, so Ali with 13,000 kg now comes before
        // Bahar with 12,000 kg.
        QCOMPARE(text(home(), "lblUnbilled1"), QStringLiteral("Ali"));
        QCOMPARE(text(home(), "lblUnbilledValue1"), QString());
        QVERIFY(shown(home(), "pnlTonnesPlot"));
        QCOMPARE(text(home(), "lblTodayTrucks"), QStringLiteral("2"));
    }

    // A customer among the orders not yet invoiced opens a new invoice filled from their orders,
    // reached with Tab and Enter as well as the mouse.
    void customerLinkStartsTheirInvoice()
    {
        auto *largest = home()->findChild<QLabel *>(QStringLiteral("lblUnbilled1"));
        // By value Bahar comes first: 12,000 x 200 = 2,400,000 against Ali's 2,360,000.
        QCOMPARE(largest->text().contains(QLatin1String("Bahar")), true);
        QCOMPARE(largest->focusPolicy(), Qt::StrongFocus);
        // Keyboard events reach the label only once its window is active.
        QApplication::setActiveWindow(largest->window());
        QVERIFY(QTest::qWaitForWindowActive(largest->window()));
        largest->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(largest->hasFocus());
        QTest::keyClick(largest, Qt::Key_Tab); // a label's Tab first moves onto its link
        QVERIFY(largest->hasFocus());
        QTest::keyClick(largest, Qt::Key_Return);
        QTRY_VERIFY(m_main.form()->currentScreen()->objectName().startsWith(QLatin1String("frmInvoice")));
        QWidget *invoice = m_main.form()->currentScreen();
        // The customer code of Bahar in the fixture is 2, so the invoice is filled for the link's
        // customer.
        QTRY_COMPARE(invoice->findChild<QLineEdit *>(QStringLiteral("edtSTRD_CUST_Code"))->text(), QStringLiteral("2"));
        QVERIFY(invoice->findChild<QLineEdit *>(QStringLiteral("edtILST_CoName"))->text().contains(QLatin1String("Bahar")));
    }
};

QTEST_MAIN(TestDashboardPanel)
#include "tst_panel.moc"
