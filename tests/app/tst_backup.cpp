/*
 * Tests backup, restore and start-up recovery against a real SQLite database in a temporary
 * program folder, with a second temporary directory as the backup target. Each test starts from
 * init, which connects a fresh folder and saves orders 1 and 2. Cleanup resets the user role and
 * the restore step hook so no test's settings reach the next one. Most helpers go through the
 * shared connection via Sql. alter and the hand-made connections open the file under a name of
 * their own so the shared one stays as it is. Tests damage, cut, swap or interrupt files on disk,
 * then check both the reason Backup reports and that the live database still reads as it did.
 */
#include "TestSupport.h"

#include "app/Backup.h"
#include "app/DataModule.h"
#include "app/DbError.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "data/SettingsStore.h"
#include "util/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <random>

namespace {

void addOrder(int number, const QString &driver, const QString &target = QString())
{
    // Order numbers below 10 are the only ones drivers() reads back, so tests use 1 to 9 for the
    // rows they count.
    Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND, ORD_Driver_Name, ORD_Target) VALUES (?, ?, ?)"),
              {number, driver, target});
}

// Enough rows for the database to span many pages.
void addManyOrders()
{
    // The 390 inserts (numbers 10 to 399, each with a 300-character target) commit together and
    // push the file across many pages. The truncation, page-damage and disk-limit cases rely on
    // that size. Their numbers stay at 10 or above, so drivers() never sees them.
    Transaction transaction;
    for (int i = 10; i < 400; ++i)
        addOrder(i, QStringLiteral("پر"), QString(300, QLatin1Char('a')));
    transaction.commit();
}

// Returns the drivers of orders numbered below 10, in number order. Tests compare this list, or
// its size, to tell which database is live.
QStringList drivers()
{
    QStringList names;
    QSqlQuery query =
        Sql::exec(QStringLiteral("SELECT ORD_Driver_Name FROM Orders WHERE ORD_IND < 10 ORDER BY ORD_IND"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Reads a whole file for byte comparisons; a file that cannot be opened gives an empty array.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// QVERIFY returns only from this helper on failure, but the test is still marked failed. Truncate
// lets it shrink an existing backup, which the truncated case needs.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Runs statements on a database file through a connection of its own.
void alter(const QString &file, const QStringList &statements)
{
    {
        // The inner block ends the QSqlDatabase handle before removeDatabase below, because Qt
        // warns when a connection is removed while a handle to it still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alter"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        for (const QString &sql : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alter"));
}

// A save through the shared connection: the kind of error that stopped it, or -1 when it went through.
int trySave(int number)
{
    // Only DbError is turned into a kind; any other exception passes up to the test.
    try {
        Transaction transaction;
        addOrder(number, QStringLiteral("ذخیره"));
        transaction.commit();
    } catch (const DbError &error) {
        return error.kind();
    }
    return -1;
}

} // namespace

// Each test gets a fresh program folder and backup target from init. m_folder owns the connected
// database and m_target the directory backups are written to.
class TestBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_target;

    QString target() const { return m_target->path(); }
    QStringList leftovers() const
    {
        // Matches ".part" anywhere in a name, hidden files included, so a half-written backup left
        // by a failed or cut-off backup shows up. Tests expect this list to be empty.
        return QDir(target()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part"));
    }

private Q_SLOTS:
    void init()
    {
        // The folder must be connected before the two orders go in, since addOrder writes through
        // the shared connection.
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        m_target = std::make_unique<QTemporaryDir>();
        addOrder(1, QStringLiteral("کریمی"));
        addOrder(2, QStringLiteral("رضایی"));
    }

    void cleanup()
    {
        // Role 0 is the one the role test shows may back up. That test sets roles 1 and 2, so the
        // role is put back here.
        CurrentUserRoll = 0;
        // An empty hook, so the stop chosen by a cut-off test does not interrupt later restores.
        Backup::setRestoreStepHook({});
        // QTemporaryDir deletes its directory with everything in it when destroyed.
        m_target.reset();
        m_folder.reset();
    }

    void backupThenRestoreBringsTheDataBack()
    {
        // A screen's open list is finished before the copy, and before the swap.
        int finished = 0;
        QObject screen;
        // The callback counts how often open lists are finished: once for the backup, once more
        // for the restore.
        RegisterOpenStatement(&screen, [&finished] { ++finished; });

        QList<int> progress;
        // The progress callback collects every percentage reported; only the last one, 100, is
        // checked.
        const Backup::Result made = Backup::makeBackup(target(), [&](int percent) { progress << percent; });
        QVERIFY2(made.ok, qPrintable(made.error));
        QCOMPARE(finished, 1);
        QVERIFY(QFileInfo::exists(target() + QStringLiteral("/KalvorSandInvoice.bak")));
        QVERIFY(leftovers().isEmpty());
        QCOMPARE(progress.last(), 100);

        // Removing order 1 and adding order 3 after the backup makes the restore visible in
        // drivers().
        Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_IND = 1"));
        addOrder(3, QStringLiteral("بعدی"));
        // The live bytes just before the restore must equal the file kept beside the live one
        // afterwards.
        const QByteArray changed = readAll(m_folder->databaseFile());

        const Backup::Result restored = Backup::restore(target());
        QVERIFY2(restored.ok, qPrintable(restored.error));
        QCOMPARE(finished, 2);
        QVERIFY(DM->isOpen());
        QCOMPARE(drivers(), QStringList({QStringLiteral("کریمی"), QStringLiteral("رضایی")}));
        // The replaced database is kept beside the live one, and the backup itself stays.
        QCOMPARE(readAll(Backup::preRestoreFile(m_folder->databaseFile())), changed);
        QVERIFY(Backup::checkDatabaseFile(target() + QStringLiteral("/KalvorSandInvoice.bak")).ok);
        QVERIFY(!QFileInfo::exists(m_folder->databaseFile() + QStringLiteral(".restoring")));
        // The reopened connection writes.
        addOrder(4, QStringLiteral("پس از بازیابی"));
        QCOMPARE(drivers().size(), 3);
    }

    // The kind column holds either a case name or an SQL statement that is run on an otherwise
    // good backup.
    void badBackupsAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("reason");
        QTest::newRow("no backup in the folder") << "none" << int(Backup::Result::NoBackup);
        QTest::newRow("garbage") << "garbage" << int(Backup::Result::DamagedBackup);
        QTest::newRow("truncated copy") << "truncated" << int(Backup::Result::DamagedBackup);
        QTest::newRow("a database without the tables") << "foreign" << int(Backup::Result::ForeignBackup);
        // A restore must not install behaviour of its own into the yard's database.
        QTest::newRow("a trigger that deletes every cost")
            << "CREATE TRIGGER wipe AFTER INSERT ON Orders BEGIN DELETE FROM Costs; END"
            << int(Backup::Result::ForeignBackup);
        QTest::newRow("a unique index that refuses saves")
            << "CREATE UNIQUE INDEX one_driver ON Orders (ORD_Driver_Name)" << int(Backup::Result::ForeignBackup);
        QTest::newRow("a view") << "CREATE VIEW v AS SELECT * FROM Orders" << int(Backup::Result::ForeignBackup);
        QTest::newRow("a table changed") << "ALTER TABLE Orders ADD COLUMN extra TEXT" << int(Backup::Result::ForeignBackup);
    }

    void badBackupsAreRefusedAndChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(int, reason);
        const QString bak = target() + QStringLiteral("/KalvorSandInvoice.bak");
        // Statements are told apart from case names by their first word.
        if (kind.startsWith(QLatin1String("CREATE")) || kind.startsWith(QLatin1String("ALTER"))) {
            QVERIFY(Backup::makeBackup(target()).ok);
            alter(bak, {kind});
        } else if (kind == QLatin1String("garbage")) {
            writeFile(bak, QByteArray(8192, 'x'));
        } else if (kind == QLatin1String("truncated")) {
            // Many pages first, so cutting the file in half drops real data pages; a 200-page file
            // keeps only its first 100.
            addManyOrders();
            QVERIFY(Backup::makeBackup(target()).ok);
            const QByteArray whole = readAll(bak);
            writeFile(bak, whole.left(whole.size() / 2));
        } else if (kind == QLatin1String("foreign")) {
            // A file with a table named Orders but a single REAL column: the right name, not the
            // expected schema.
            QTemporaryDir other;
            const QString file = other.path() + QStringLiteral("/x.db");
            {
                QSqlDatabase db =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                db.setDatabaseName(file);
                QVERIFY(db.open());
                QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Orders (ORD_IND REAL)"));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
            QVERIFY(QFile::copy(file, bak));
        }
        // Snapshots of both the rows and the raw file prove a refused restore changed nothing.
        const QStringList before = drivers();
        const QByteArray liveBefore = readAll(m_folder->databaseFile());

        const Backup::Result result = Backup::restore(target());
        QVERIFY(!result.ok);
        QCOMPARE(int(result.reason), reason);
        QVERIFY(DM->isOpen());
        QCOMPARE(drivers(), before);
        QCOMPARE(readAll(m_folder->databaseFile()), liveBefore);
        // No pre-restore copy may exist, since a refused restore never moves the live file.
        QVERIFY(!QFileInfo::exists(Backup::preRestoreFile(m_folder->databaseFile())));
        QVERIFY(!QFileInfo::exists(m_folder->databaseFile() + QStringLiteral(".restoring")));
    }

    void backupReplacesAnOlderOne()
    {
        QVERIFY(Backup::makeBackup(target()).ok);
        addOrder(3, QStringLiteral("تازه"));
        QVERIFY(Backup::makeBackup(target()).ok);
        QVERIFY(leftovers().isEmpty());
        QVERIFY(Backup::restore(target()).ok);
        QCOMPARE(drivers().last(), QStringLiteral("تازه"));
    }

    void failedBackupLeavesNoFileAndTheOlderBackup()
    {
        // Nobody, not even root, creates files in /proc.
        QVERIFY(!Backup::makeBackup(QStringLiteral("/proc")).ok);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/KalvorSandInvoice.bak.part")));
        QVERIFY(!Backup::makeBackup(target() + QStringLiteral("/missing")).ok);

        // A damaged live database makes no backup, and the good one already there stays as it was.
        const QString bak = target() + QStringLiteral("/KalvorSandInvoice.bak");
        addManyOrders();
        QVERIFY(Backup::makeBackup(target()).ok);
        const QByteArray older = readAll(bak);
        // The orders table's own root page: damaged index pages alone would not do, a copy rebuilds
        // the indexes from the tables.
        const qint64 pageSize = Sql::scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 root =
            Sql::scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Orders'")).toLongLong();
        // The shared connection is closed while the file is overwritten, then reopened on the
        // damaged file.
        DM->close();
        {
            QFile live(m_folder->databaseFile());
            QVERIFY(live.open(QIODevice::ReadWrite));
            live.seek((root - 1) * pageSize);
            // The whole page is overwritten with one constant byte.
            live.write(QByteArray(int(pageSize), '\x5a'));
        }
        DM->open(m_folder->databaseFile());
        const Backup::Result damaged = Backup::makeBackup(target());
        QCOMPARE(damaged.reason, Backup::Result::DamagedDatabase);
        QCOMPARE(readAll(bak), older);
        QVERIFY(leftovers().isEmpty());
    }

    // A full disk is named as such, leaves the older backup and the live database as they were.
    void fullDiskIsNamedAndChangesNothing()
    {
        // Before any backup exists, a missing target folder and a restore from an empty folder
        // give their own reasons.
        QCOMPARE(Backup::makeBackup(target() + QStringLiteral("/missing")).reason, Backup::Result::FolderMissing);
        QCOMPARE(Backup::restore(target()).reason, Backup::Result::NoBackup);

        QVERIFY(Backup::makeBackup(target()).ok);
        const QString bak = Backup::backupFile(target());
        const QByteArray older = readAll(bak);
        addManyOrders();
        {
            // While this object lives, the limit is the older backup's size plus 4096 bytes. After
            // addManyOrders the new copy is larger, which the test expects to be reported as
            // DiskFull.
            FileSizeLimit disk(older.size() + 4096);
            QCOMPARE(Backup::makeBackup(target()).reason, Backup::Result::DiskFull);
        }
        QCOMPARE(readAll(bak), older);
        QVERIFY(leftovers().isEmpty());

        QVERIFY(Backup::makeBackup(target()).ok);
        // The many-page backup stays in the folder while the live rows shrink. A limit 8192 bytes
        // below that backup's size then stops the restore's copy part way.
        Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_IND >= 10"));
        {
            FileSizeLimit disk(readAll(Backup::backupFile(target())).size() - 8192);
            QCOMPARE(Backup::restore(target()).reason, Backup::Result::DiskFull);
        }
        // Orders 1 and 2 remain, and the half-made incoming copy is gone.
        QCOMPARE(drivers().size(), 2);
        QVERIFY(!QFileInfo::exists(Backup::incomingFile(m_folder->databaseFile())));
    }

    // Killed at any step of the swap, the next start has a whole database under the live name:
    // the one from before the restore, or the backup once the swap happened; never an empty one.
    void restoreCutOffIsFinishedOrUndoneAtStart_data()
    {
        QTest::addColumn<int>("step"); // -1: the files an older program left between its two renames
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("told");
        // restored means the backup's two orders are live at the next start; told means one error
        // report was shown.
        QTest::newRow("after the copy") << int(Backup::RestoreStep::Copied) << false << true;
        QTest::newRow("after the live file's second name") << int(Backup::RestoreStep::LiveKept) << false << true;
        QTest::newRow("after the swap") << int(Backup::RestoreStep::Swapped) << true << false;
        // The rows for -1 and -2 rebuild by hand the files left between the two renames.
        QTest::newRow("live file moved aside, copy beside it") << -1 << true << true;
        QTest::newRow("live file moved aside, no copy") << -2 << false << true;
    }

    void restoreCutOffIsFinishedOrUndoneAtStart()
    {
        QFETCH(int, step);
        QFETCH(bool, restored);
        QFETCH(bool, told);
        const QString live = m_folder->databaseFile();
        const QString kept = Backup::preRestoreFile(live);
        QVERIFY(Backup::makeBackup(target()).ok);
        addOrder(3, QStringLiteral("پس از پشتیبان"));
        if (step >= 0) {
            // The hook answers false only at the chosen step, so the restore stops there and
            // fails, as if the program had been killed.
            Backup::setRestoreStepHook([step](Backup::RestoreStep reached) { return int(reached) != step; });
            QVERIFY(!Backup::restore(target()).ok);
            Backup::setRestoreStepHook({});
            // Closing stands in for the program ending before the next start.
            DM->close();
        } else {
            DM->close();
            if (step == -1)
                QVERIFY(QFile::copy(Backup::backupFile(target()), Backup::incomingFile(live)));
            // The live file is moved to the kept name, leaving nothing under the live name.
            QVERIFY(QFile::rename(live, kept));
        }

        // ConnectDataBase runs the start-up path with FirstRun false. It must stay false, which
        // shows no empty database was made in place of the missing one.
        ErrorReportRecorder reports;
        FirstRun = false;
        ConnectDataBase();
        QCOMPARE(drivers().size(), restored ? 2 : 3);
        QCOMPARE(reports.texts.size(), told ? 1 : 0);
        QCOMPARE(FirstRun, false);
        QVERIFY(!QFileInfo::exists(Backup::incomingFile(live)));
        QVERIFY(!QFileInfo::exists(kept + QStringLiteral(".new")));
        // The kept file is never the live one under a second name.
        if (QFileInfo::exists(kept)) {
            // Emptying the live table changes its bytes. If the kept file shared them, the two
            // would still compare equal.
            Sql::exec(QStringLiteral("DELETE FROM Orders"));
            QVERIFY(readAll(kept) != readAll(live));
        }
    }

    void liveMissingBesideADamagedCopyMakesNoEmptyDatabase()
    {
        const QString live = m_folder->databaseFile();
        DM->close();
        // Only a garbage incoming copy is left. Connecting must throw rather than create a fresh
        // empty database under the live name.
        QVERIFY(QFile::remove(live));
        writeFile(Backup::incomingFile(live), QByteArray(8192, 'x'));
        FirstRun = false;
        bool refused = false;
        try {
            ConnectDataBase();
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY(!QFileInfo::exists(live));
        QVERIFY(!FirstRun);
    }

    // Another station restored a backup over the file this one has open: the next save says so and
    // goes nowhere; the connection is then on the restored database.
    void anotherStationsRestoreIsNamedAtTheNextSave()
    {
        QVERIFY(Backup::makeBackup(target()).ok);
        addOrder(3, QStringLiteral("پس از پشتیبان"));
        const QString live = m_folder->databaseFile();
        const QString incoming = Backup::incomingFile(live);
        QVERIFY(QFile::copy(Backup::backupFile(target()), incoming));
        // std::rename replaces an existing file, which QFile::rename refuses to do. The shared
        // connection still has the old file open, as a second station's restore would leave it.
        QCOMPARE(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(live).constData()), 0);

        // The first save reports Replaced and moves the connection to the restored file; the same
        // save then goes through there.
        QCOMPARE(trySave(4), int(DbError::Replaced));
        QCOMPARE(drivers(), QStringList({QStringLiteral("کریمی"), QStringLiteral("رضایی")}));
        QCOMPARE(trySave(4), -1);
        QCOMPARE(drivers().size(), 3);
    }

    // Random bytes in the middle of the file: the check at start reports it while the sign-in goes
    // on, no save goes through, and a list that meets the damage fails rather than stopping short.
    void damagedFileIsReportedAtStartAndTakesNoSave()
    {
        addManyOrders();
        // An order in the middle of the list marks the pages to damage.
        const QByteArray marker("middle-of-the-orders");
        // The marker string lets the byte search below find a page that holds order rows.
        Sql::exec(QStringLiteral("UPDATE Orders SET ORD_Target = ? WHERE ORD_IND = 200"), {QString::fromLatin1(marker)});
        const QString live = m_folder->databaseFile();
        DM->close();
        {
            QFile file(live);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 pageSize = 4096;
            const qint64 at = file.readAll().indexOf(marker);
            QVERIFY(at > 0);
            // Rounds down to the page start: a marker at byte 10000 gives 8192.
            QVERIFY(file.seek(at / pageSize * pageSize));
            // A fixed seed gives the same 8192 noise bytes, two pages, on every run.
            std::mt19937 random(25);
            QByteArray noise(8192, Qt::Uninitialized);
            for (char &byte : noise)
                byte = char(random());
            file.write(noise);
        }
        ErrorReportRecorder reports;
        ConnectDataBase();
        QVERIFY(DM->isOpen());
        QCOMPARE(trySave(999), int(DbError::Damaged));
        QCOMPARE(DM->fileCheck(), TDM::FileCheck::Damaged);
        // QTRY_COMPARE keeps polling until its timeout, so a report that arrives later still
        // counts.
        QTRY_COMPARE(reports.texts.size(), 1);
        QVERIFY(reports.texts.first().contains(QStringLiteral("آسیب دیده است")));
        bool listFailed = false;
        try {
            // Reading every row reaches the damaged pages and must throw Damaged rather than
            // return fewer rows.
            Sql::rows(QStringLiteral("SELECT ORD_IND, ORD_Target FROM Orders"));
        } catch (const DbError &error) {
            listFailed = error.kind() == DbError::Damaged;
        }
        QVERIFY(listFailed);
        // Restoring a backup is the way out, and it takes saves again.
        DM->close();
        QVERIFY(QFile::remove(live));
        // With the damaged file removed, connecting the folder again gives a database that takes
        // saves.
        m_folder->connect();
        QCOMPARE(trySave(999), -1);
    }

    // A save that waits out another station's backup (its read lock) names the backup.
    void saveWaitingForABackupSaysSo()
    {
        const QString live = m_folder->databaseFile();
        SecondStation backingUp(live);
        // A deferred BEGIN takes SQLite's read lock only at the first read, hence the SELECT right
        // after it.
        QVERIFY(backingUp.exec(QStringLiteral("BEGIN")));
        QVERIFY(backingUp.scalar(QStringLiteral("SELECT COUNT(*) FROM Orders")).isValid());
        // A busy limit of 200 makes the blocked save give up quickly instead of waiting the usual
        // 10000.
        Sql::setBusyLimit(200);
        // The marker file tells the waiting save that a backup is running, and the error text
        // names it.
        writeFile(Backup::runningMarkerFile(live), "station 2");
        QString message;
        try {
            Transaction transaction;
            addOrder(5, QStringLiteral("منتظر"));
            transaction.commit();
        } catch (const DbError &error) {
            message = error.text();
        }
        Sql::setBusyLimit(10000);
        QFile::remove(Backup::runningMarkerFile(live));
        backingUp.exec(QStringLiteral("ROLLBACK"));
        QVERIFY2(message.contains(QStringLiteral("نسخه پشتیبان گرفته می شود")), qPrintable(message));
        // Still two drivers: order 5 never went in.
        QCOMPARE(drivers().size(), 2);
    }

    void onlyAManagerBacksUpRestoresOrSavesTheProfile()
    {
        QVERIFY(Backup::makeBackup(target()).ok);
        const QByteArray backup = readAll(Backup::backupFile(target()));
        addOrder(3, QStringLiteral("پس از پشتیبان"));
        // Roles 1 and 2 are each refused backup, restore and saving the profile.
        for (int role : {1, 2}) {
            CurrentUserRoll = role;
            QCOMPARE(Backup::makeBackup(target()).reason, Backup::Result::NotAllowed);
            QCOMPARE(Backup::restore(target()).reason, Backup::Result::NotAllowed);
            CompanyProfile profile;
            profile.COMP_Name = QStringLiteral("بیننده");
            QCOMPARE(SettingsStore::save(profile).status, StoreResult::NotAllowed);
        }
        CurrentUserRoll = 0;
        // The backup bytes are unchanged and order 3 is still live, so neither call acted.
        QCOMPARE(readAll(Backup::backupFile(target())), backup);
        QCOMPARE(drivers().size(), 3);
        QVERIFY(!SettingsStore::load().stored);
    }

    // The question before a restore names what the backup holds against the live data.
    void describeCountsBackupAndLive()
    {
        // A fixed clock makes the time recorded in the backup exact. Clock::reset returns to the
        // real time before the live data changes.
        Clock::set(QDateTime(QDate(2025, 3, 21), QTime(9, 30)));
        QVERIFY(Backup::makeBackup(target()).ok);
        Clock::reset();
        addOrder(3, QStringLiteral("پس از پشتیبان"));
        Sql::exec(QStringLiteral("INSERT INTO InvoiceList (ILST_Index) VALUES (1)"));
        const Backup::Contents backup = Backup::describe(target());
        QVERIFY(backup.found);
        QCOMPARE(backup.made, QDateTime(QDate(2025, 3, 21), QTime(9, 30)));
        // The backup holds the two orders from init and no invoices; live has order 3 and one
        // invoice more.
        QCOMPARE(backup.orders, 2);
        QCOMPARE(backup.invoices, 0);
        const Backup::Contents live = Backup::describeLive();
        QCOMPARE(live.orders, 3);
        QCOMPARE(live.invoices, 1);
        QVERIFY(!Backup::describe(target() + QStringLiteral("/missing")).found);
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
