// Backup and restore as the settings screen runs them (the file's pages copied under a read lock,
// hashed, synced, read back and renamed into place; a copy of the backup hashed, synced, checked
// and renamed over the database under a reopened connection), each beside a plain copy of the
// database file synced to disk, and how long the event loop stood still while a backup ran. The restore puts
// back the yard's own backup, so the yard stays as generated; the files written here go away.
#include "BenchHarness.h"

#include "app/Backup.h"
#include "app/DbError.h"
#include "app/HandOver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

void check(const Backup::Result &result)
{
    if (!result.ok)
        throw DbError(result.error);
}

// What `cp` and `sync` do: the bytes into a new file, then onto the disk.
void plainCopy(const QString &from, const QString &to)
{
    std::filesystem::copy_file(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                               std::filesystem::copy_options::overwrite_existing);
    const int fd = ::open(QFile::encodeName(to).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0)
        throw DbError(QStringLiteral("Cannot sync %1").arg(to));
    ::close(fd);
}

} // namespace

static Bench::Register cases(60, "backup", [](const Bench::Context &context) {
    const QString folder = context.benchFolder + QStringLiteral("/backup-run");
    const QString plain = folder + QStringLiteral("/plain-copy");
    // The backup and restore are a manager's.
    CurrentUserRoll = 0;
    const auto removeAll = [folder, context] {
        QDir(folder).removeRecursively();
        QFile::remove(Backup::preRestoreFile(context.databaseFile));
    };

    Bench::Case backup;
    backup.name = QStringLiteral("backup (Backup::makeBackup: pages under a read lock with CRC-32, sync, read back, rename)");
    backup.prepare = [folder] { QDir().mkpath(folder); };
    backup.program = [folder] {
        check(Backup::makeBackup(folder));
        return qint64(1);
    };
    backup.raw = [context, plain] {
        plainCopy(context.databaseFile, plain);
        return qint64(1);
    };
    backup.rawCleanup = [plain] { QFile::remove(plain); };
    backup.finish = removeAll;
    backup.runs = 3;
    backup.warmUp = false;
    backup.note = QStringLiteral("raw: a plain copy of the file synced to disk (cp + fsync)");

    Bench::Case restore;
    restore.name = QStringLiteral("restore (Backup::restore: copy with CRC-32, sync, schema check, swap, reopen)");
    restore.prepare = [folder] {
        QDir().mkpath(folder);
        check(Backup::makeBackup(folder));
    };
    restore.program = [folder] {
        check(Backup::restore(folder));
        return qint64(1);
    };
    restore.cleanup = [context] { QFile::remove(Backup::preRestoreFile(context.databaseFile)); };
    restore.raw = [folder, plain] {
        plainCopy(Backup::backupFile(folder), plain);
        return qint64(1);
    };
    restore.rawCleanup = [plain] { QFile::remove(plain); };
    restore.finish = removeAll;
    restore.runs = 3;
    restore.warmUp = false;
    restore.note = QStringLiteral("raw: a plain copy of the backup file synced to disk (cp + fsync)");

    Bench::Case pause;
    pause.name = QStringLiteral("longest event-loop pause during a backup");
    pause.figure = [folder, removeAll] {
        QDir().mkpath(folder);
        // A 16 ms timer stands for the window's painting: the longest gap between its ticks is the
        // longest time the window could not repaint.
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(16);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = qMax(longest, now - last);
            last = now;
            ++ticks;
        });
        clock.start();
        timer.start();
        check(Backup::makeBackup(folder));
        const qint64 total = clock.elapsed();
        longest = qMax(longest, total - last);
        timer.stop();
        removeAll();
        return QStringLiteral("%1 ms longest pause in a %2 ms backup (%3 ticks of a 16 ms timer)")
            .arg(longest)
            .arg(total)
            .arg(ticks);
    };

    return QList<Bench::Case>{backup, restore, pause};
});
