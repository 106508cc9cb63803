/*
 * Drives the audit trail and audit history screens and the home screen's backup warning inside a
 * started main window. The seeding in init loads the invoice fixture and then, as clerk1, adds
 * order 10 and raises its net weight from 12000 to 12500. As manager it removes order 6, so the
 * trail holds three entries. Role 0 sees them all and role 1 sees none. The backup tests save a
 * schedule, press buttons with scripted message-box answers and set Clock to fix the backup
 * folder's name. cleanup resets Clock, the role and the user.
 */
#include "../invoices/InvoiceFixture.h"
#include "TestSupport.h"

#include "app/BackupSchedule.h"
#include "app/HandOver.h"
#include "audit/frmAuditHistory.h"
#include "audit/frmAuditTrail.h"
#include "data/OrderStore.h"
#include "shell/BackupWarning.h"
#include "shell/ScheduledBackup.h"
#include "shell/frmHome.h"
#include "shell/frmMainForm.h"
#include "util/BidiText.h"
#include "util/Clock.h"
#include "shell/ScreenTable.h"
#include "widgets/frames/Screens.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/look/kvButton.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Only the net weight varies between calls, so the update of order 10 changes a single field for
// the history to mark.
Order order(const QString &number, double netWeight)
{
    Order o;
    o.ORD_IND = number;
    o.ORD_Date = QStringLiteral("1402/01/12");
    o.ORD_Article_Code = QStringLiteral("5");
    o.ORD_CUST_Code = QStringLiteral("5");
    o.ORD_NetWeight = netWeight;
    o.ORD_FullWeight = 30000;
    return o;
}

// The texts of one grid column, from the top row down.
QStringList column(const DataGrid *grid, int column)
{
    QStringList shown;
    for (int row = 0; row < grid->rowCount(); ++row)
        shown << grid->text(row, column);
    return shown;
}

// Finds the button by its object name among the screen's children and clicks it.
void press(const QWidget *screen, const char *name)
{
    screen->findChild<TkvButton *>(QLatin1String(name))->click();
}

} // namespace

class TestAuditScreen : public QObject
{
    Q_OBJECT

    MainWindowFixture m_main;

    // Returns null when the current screen is not a trail screen, so every caller checks the
    // result with QVERIFY.
    TfrmAuditTrail *open()
    {
        ShowFrame(QStringLiteral("frmAuditTrail"));
        auto *screen = qobject_cast<TfrmAuditTrail *>(m_main.form()->currentScreen());
        if (screen)
            screen->finishLoading();
        return screen;
    }

private Q_SLOTS:
    void initTestCase() { Screens::registerAll(); }

    void init()
    {
        // The user ID switched between calls makes the trail record clerk1 for the add and the
        // update, and manager for the removal.
        m_main.start(
            [] {
                CurrentUserRoll = 0;
                insertInvoiceFixture();
                CurrentUserID = QStringLiteral("clerk1");
                QVERIFY(OrderStore::add(order(QStringLiteral("10"), 12000)).ok());
                QVERIFY(OrderStore::update(order(QStringLiteral("10"), 12500)).ok());
                CurrentUserID = QStringLiteral("manager");
                QVERIFY(OrderStore::remove(QStringLiteral("6")).ok());
            },
            false);
        CurrentUserRoll = 0;
        QVERIFY(m_main.form()->currentScreen());
    }
    void cleanup()
    {
        m_main.stop();
        Clock::reset();
        CurrentUserRoll = 0;
        CurrentUserID.clear();
    }

    void managerFiltersTheTrail()
    {
        TfrmAuditTrail *screen = open();
        QVERIFY(screen);
        // The removal was done last and is listed first, followed by the two entries for order 10,
        // so the newest entries come first.
        QCOMPARE(column(screen->grid(), 6), (QStringList{QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("10")}));
        auto *user = screen->findChild<QComboBox *>(QStringLiteral("cbbAuditUser"));
        user->setCurrentIndex(user->findData(QStringLiteral("clerk1")));
        press(screen, "btnAuditFilter");
        screen->finishLoading();
        // Filtering on clerk1 leaves the add and the update, and hides the manager's removal.
        QCOMPARE(column(screen->grid(), 3), (QStringList{QStringLiteral("clerk1"), QStringLiteral("clerk1")}));
        // The first row is the update. Column 9 holds its new weight and column 8 the old one.
        QVERIFY(column(screen->grid(), 9).first().contains(QLatin1String("12500")));
        QVERIFY(column(screen->grid(), 8).first().contains(QLatin1String("12000")));
    }

    void otherRolesSeeNothing()
    {
        CurrentUserRoll = 1;
        TfrmAuditTrail *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->grid()->rowCount(), 0);
        // A history built directly, outside the trail screen, is also empty for role 1.
        TfrmAuditHistory history(QStringLiteral("Orders"), QStringLiteral("10"));
        QCOMPARE(history.grid()->rowCount(), 0);
    }

    void historySideBySide()
    {
        TfrmAuditHistory history(QStringLiteral("Orders"), QStringLiteral("10"));
        DataGrid *grid = history.grid();
        QCOMPARE(grid->columns().size(), 3); // the field, then two versions
        int weight = -1;
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->text(row, 0) == QLatin1String("ORD_NetWeight"))
                weight = row;
        QVERIFY(weight >= 0);
        // Changed fields are marked with "* " and their values are bidi-isolated. Column 1 holds
        // the older version (12000) and column 2 the newer one (12500).
        QCOMPARE(grid->text(weight, 1), QStringLiteral("* ") + BidiText::isolate(QStringLiteral("12000")));
        QCOMPARE(grid->text(weight, 2), QStringLiteral("* ") + BidiText::isolate(QStringLiteral("12500")));
    }

    void homeWarnsAndBacksUpNow()
    {
        QTemporaryDir parent;
        // The stick folder is not created yet, so the first press cannot write a backup.
        const QString stick = QDir(parent.path()).filePath(QStringLiteral("usb"));
        QVERIFY(BackupSchedule::save({stick, BackupSchedule::When::Daily, 4}));
        auto *home = qobject_cast<TfrmHome *>(m_main.form()->currentScreen());
        QVERIFY(home);
        auto *strip = home->findChild<BackupWarning *>();
        // No backup exists in the scheduled folder, so the strip shows and names the folder.
        strip->refresh();
        QVERIFY(!strip->isHidden());
        QVERIFY(strip->findChild<QLabel *>(QStringLiteral("lblBackupWarning"))->text().contains(QLatin1String("usb")));

        // Pressed while the stick is out: told, and the program goes on.
        TkvMessageBox::scriptAnswers({true});
        press(strip, "btnBackupNow");
        // Exactly one message is shown, and the strip stays up.
        QCOMPARE(TkvMessageBox::scriptedUses().size(), 1);
        QVERIFY(!strip->isHidden());

        // Once the folder exists, the press writes one backup and the strip hides.
        QVERIFY(QDir().mkpath(stick));
        TkvMessageBox::scriptAnswers({true});
        press(strip, "btnBackupNow");
        QCOMPARE(BackupSchedule::list(stick).size(), 1);
        QVERIFY(strip->isHidden());
    }

    void backupAtExitWhenScheduled()
    {
        QTemporaryDir folder;
        QVERIFY(BackupSchedule::save({folder.path(), BackupSchedule::When::Exit, 4}));
        // Two exits on the same day, fifteen minutes apart.
        Clock::set(QDateTime(QDate(2024, 3, 19), QTime(18, 30)));
        ScheduledBackup::atExit(nullptr);
        Clock::set(QDateTime(QDate(2024, 3, 19), QTime(18, 45)));
        ScheduledBackup::atExit(nullptr);
        // Every exit backs up; the day keeps its newest.
        QCOMPARE(BackupSchedule::list(folder.path()).size(), 1);
        // The kept folder carries the second exit's time, with 2024-03-19 written as the program's
        // date 1402-12-29.
        QCOMPARE(QDir(BackupSchedule::list(folder.path()).first().folder).dirName(),
                 QStringLiteral("1402-12-29_18-45-00"));
    }
};

QTEST_MAIN(TestAuditScreen)
#include "tst_auditscreen.moc"
