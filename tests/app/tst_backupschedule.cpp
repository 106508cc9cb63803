#include "TestSupport.h"

#include "app/Backup.h"
#include "app/BackupSchedule.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "util/Clock.h"

#include <QCalendar>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QDateTime jalaliMoment(int year, int month, int day, int hour)
{
    return QDateTime(QCalendar(QCalendar::System::Jalali).dateFromParts(year, month, day), QTime(hour, 0));
}

// A dated backup as the schedule leaves it, without copying a database: only its name and its file count.
void fakeBackup(const QString &folder, const QDateTime &made)
{
    const QString sub = QDir(folder).filePath(BackupSchedule::datedName(made));
    QVERIFY(QDir().mkpath(sub));
    QFile file(Backup::backupFile(sub));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList names(const QList<BackupSchedule::Dated> &backups)
{
    QStringList result;
    for (const BackupSchedule::Dated &backup : backups)
        result << QDir(backup.folder).dirName();
    return result;
}

} // namespace

class TestBackupSchedule : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        CurrentUserRoll = 1; // the schedule backs up whoever is signed in
    }
    void cleanup()
    {
        Clock::reset();
        CurrentUserRoll = 0;
        m_folder.reset();
    }

    void namesAreSolarHijri()
    {
        QCOMPARE(BackupSchedule::datedName(QDateTime(QDate(2024, 3, 19), QTime(18, 30, 5))),
                 QStringLiteral("1402-12-29_18-30-05"));
    }

    // A year of backups, two a day, thinned after each one as the schedule does.
    void thinningOverAYear()
    {
        QTemporaryDir folder;
        const QDate first = jalaliMoment(1402, 1, 1, 0).date();
        const QDate last = jalaliMoment(1402, 12, 29, 0).date();
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            for (const int hour : {9, 18}) {
                Clock::set(QDateTime(day, QTime(hour, 0)));
                fakeBackup(folder.path(), Clock::now());
                BackupSchedule::thin(folder.path());
            }
        }
        QStringList expected;
        // The last 7 days, the newest of each.
        for (int day = 29; day >= 23; --day)
            expected << QStringLiteral("1402-12-%1_18-00-00").arg(day);
        // The newest of each of the 4 latest weeks, which start on Saturday (1402/12/26).
        expected << QStringLiteral("1402-12-18_18-00-00") << QStringLiteral("1402-12-11_18-00-00");
        // The newest of each of the 12 latest months.
        const int lastDay[] = {0, 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30};
        for (int month = 11; month >= 1; --month)
            expected << QStringLiteral("1402-%1-%2_18-00-00").arg(month, 2, 10, QLatin1Char('0')).arg(lastDay[month]);
        QCOMPARE(names(BackupSchedule::list(folder.path())), expected);
        // What is not a dated backup is never touched.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("photos")));
        BackupSchedule::thin(folder.path());
        QVERIFY(QDir(folder.path()).exists(QStringLiteral("photos")));
    }

    void backupNowMakesAVerifiedDatedBackup()
    {
        QTemporaryDir folder;
        const BackupSchedule::Settings settings{folder.path(), BackupSchedule::When::Daily, 4};
        Clock::set(jalaliMoment(1403, 5, 21, 17));
        QCOMPARE(BackupSchedule::warning(settings), BackupSchedule::Warning::Old);
        QVERIFY(BackupSchedule::dueAtExit(settings));

        const Backup::Result made = BackupSchedule::backupNow(settings);
        QVERIFY2(made.ok, qPrintable(made.error));
        const QList<BackupSchedule::Dated> backups = BackupSchedule::list(folder.path());
        QCOMPARE(names(backups), QStringList{QStringLiteral("1403-05-21_17-00-00")});
        QVERIFY(Backup::checkDatabaseFile(Backup::backupFile(backups.first().folder)).ok);
        QVERIFY(Backup::describe(backups.first().folder).found);
        QCOMPARE(BackupSchedule::warning(settings), BackupSchedule::Warning::None);
        QVERIFY(!BackupSchedule::dueAtExit(settings)); // once a day

        Clock::set(jalaliMoment(1403, 5, 22, 9));
        QVERIFY(BackupSchedule::dueAtExit(settings));
        QCOMPARE(BackupSchedule::warning(settings), BackupSchedule::Warning::None);
        Clock::set(jalaliMoment(1403, 5, 23, 18));
        QCOMPARE(BackupSchedule::warning(settings), BackupSchedule::Warning::Old);
    }

    void dueWhileRunningEveryFewHours()
    {
        QTemporaryDir folder;
        const BackupSchedule::Settings settings{folder.path(), BackupSchedule::When::Hours, 3};
        Clock::set(jalaliMoment(1403, 5, 21, 8));
        QVERIFY(BackupSchedule::dueWhileRunning(settings));
        fakeBackup(folder.path(), Clock::now());
        Clock::set(jalaliMoment(1403, 5, 21, 10));
        QVERIFY(!BackupSchedule::dueWhileRunning(settings));
        Clock::set(jalaliMoment(1403, 5, 21, 11));
        QVERIFY(BackupSchedule::dueWhileRunning(settings));
        QVERIFY(!BackupSchedule::dueAtExit(settings));
    }

    void missingFolderWarnsAndTheProgramGoesOn()
    {
        QTemporaryDir parent;
        const QString stick = QDir(parent.path()).filePath(QStringLiteral("usb"));
        const BackupSchedule::Settings settings{stick, BackupSchedule::When::Exit, 4};
        QCOMPARE(BackupSchedule::warning(settings), BackupSchedule::Warning::FolderMissing);
        const Backup::Result result = BackupSchedule::backupNow(settings);
        QVERIFY(!result.ok);
        QCOMPARE(result.reason, Backup::Result::FolderMissing);
        QVERIFY(!QFileInfo::exists(stick));
        // The database is as usable as before.
        Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND) VALUES (1)"));
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders")).toInt(), 1);
    }

    void settingsRoundTrip()
    {
        const BackupSchedule::Settings written{QStringLiteral("/media/usb/yard"), BackupSchedule::When::Hours, 6};
        QVERIFY(BackupSchedule::save(written));
        const BackupSchedule::Settings read = BackupSchedule::load();
        QCOMPARE(read.folder, written.folder);
        QCOMPARE(read.when, written.when);
        QCOMPARE(read.hours, 6);
    }
};

QTEST_GUILESS_MAIN(TestBackupSchedule)
#include "tst_backupschedule.moc"
