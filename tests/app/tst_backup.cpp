#include "TestSupport.h"

#include "app/Backup.h"
#include "app/DataModule.h"
#include "app/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void addOrder(int number, const QString &driver, const QString &target = QString())
{
    Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND, ORD_Driver_Name, ORD_Target) VALUES (?, ?, ?)"),
              {number, driver, target});
}

// Enough rows for the database to span many pages.
void addManyOrders()
{
    Transaction transaction;
    for (int i = 10; i < 400; ++i)
        addOrder(i, QStringLiteral("پر"), QString(300, QLatin1Char('a')));
    transaction.commit();
}

QStringList drivers()
{
    QStringList names;
    QSqlQuery query =
        Sql::exec(QStringLiteral("SELECT ORD_Driver_Name FROM Orders WHERE ORD_IND < 10 ORDER BY ORD_IND"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_target;

    QString target() const { return m_target->path(); }
    QStringList leftovers() const
    {
        return QDir(target()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part"));
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        m_target = std::make_unique<QTemporaryDir>();
        addOrder(1, QStringLiteral("کریمی"));
        addOrder(2, QStringLiteral("رضایی"));
    }

    void cleanup()
    {
        m_target.reset();
        m_folder.reset();
    }

    void backupThenRestoreBringsTheDataBack()
    {
        // A screen's open list is finished before the copy, and before the swap.
        int finished = 0;
        QObject screen;
        RegisterOpenStatement(&screen, [&finished] { ++finished; });

        QList<int> progress;
        const Backup::Result made = Backup::makeBackup(target(), [&](int percent) { progress << percent; });
        QVERIFY2(made.ok, qPrintable(made.error));
        QCOMPARE(finished, 1);
        QVERIFY(QFileInfo::exists(target() + QStringLiteral("/KalvorSandInvoice.bak")));
        QVERIFY(leftovers().isEmpty());
        QCOMPARE(progress.last(), 100);

        Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_IND = 1"));
        addOrder(3, QStringLiteral("بعدی"));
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

    void badBackupsAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no backup in the folder") << "none";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("truncated copy") << "truncated";
        QTest::newRow("a database without the tables") << "foreign";
    }

    void badBackupsAreRefusedAndChangeNothing()
    {
        QFETCH(QString, kind);
        const QString bak = target() + QStringLiteral("/KalvorSandInvoice.bak");
        if (kind == QLatin1String("garbage")) {
            writeFile(bak, QByteArray(8192, 'x'));
        } else if (kind == QLatin1String("truncated")) {
            addManyOrders();
            QVERIFY(Backup::makeBackup(target()).ok);
            const QByteArray whole = readAll(bak);
            writeFile(bak, whole.left(whole.size() / 2));
        } else if (kind == QLatin1String("foreign")) {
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
        const QStringList before = drivers();
        const QByteArray liveBefore = readAll(m_folder->databaseFile());

        const Backup::Result result = Backup::restore(target());
        QVERIFY(!result.ok);
        QVERIFY(DM->isOpen());
        QCOMPARE(drivers(), before);
        QCOMPARE(readAll(m_folder->databaseFile()), liveBefore);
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
        DM->close();
        {
            QFile live(m_folder->databaseFile());
            QVERIFY(live.open(QIODevice::ReadWrite));
            live.seek((root - 1) * pageSize);
            live.write(QByteArray(int(pageSize), '\x5a'));
        }
        DM->open(m_folder->databaseFile());
        QVERIFY(!Backup::makeBackup(target()).ok);
        QCOMPARE(readAll(bak), older);
        QVERIFY(leftovers().isEmpty());
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
