#include "app/Backup.h"

#include "app/DataModule.h"
#include "app/DbError.h"
#include "app/Schema.h"
#include "app/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <filesystem>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Backup {

namespace {

// The statements here are SQLite's own; a server database would back up by its own tools.
const QString IntegrityCheck = QStringLiteral("PRAGMA integrity_check");
const QString PageCount = QStringLiteral("PRAGMA page_count");
const QString PageSize = QStringLiteral("PRAGMA page_size");
const QString VacuumInto = QStringLiteral("VACUUM INTO ?");

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("Database error") : text;
}

// A connection of its own on one file, read only, closed and removed when this goes away. Used on
// one thread only, the one that made it.
class OwnConnection
{
public:
    explicit OwnConnection(const QString &file)
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("kvBackup%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=ro"));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open())
            m_error = errorText(db.lastError());
    }
    ~OwnConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    const QString &error() const { return m_error; }

    // Runs one statement; throws DbError with the engine's text when it fails.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery query(db());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw DbError(errorText(query.lastError()));
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw DbError(errorText(query.lastError()));
        return query;
    }

private:
    QString m_name;
    QString m_error;
};

// Makes the file's bytes (or a folder's entries) durable before anything relies on them.
bool syncToDisk(const QString &path, bool isFolder = false)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), isFolder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    Q_UNUSED(isFolder);
    QFile file(path);
    return isFolder || file.open(QIODevice::ReadWrite);
#endif
}

// Renames over an existing file in one step (QFile::rename refuses an existing target).
bool replaceFile(const QString &from, const QString &to, QString *error)
{
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), code);
    if (code && error)
        *error = QString::fromLocal8Bit(code.message().c_str());
    return !code;
}

// Runs work on a worker thread; meanwhile the calling thread's event loop keeps turning without
// user input and tick() is called every 100 ms.
void runOffThread(const std::function<void()> &work, const std::function<void()> &tick)
{
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work();
        finished = true;
    });
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer timer;
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            if (tick)
                tick();
            if (finished)
                loop.quit();
        });
        timer.start();
        if (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    worker.join();
}

void report(const Progress &progress, int percent)
{
    if (progress)
        progress(percent);
}

// Copies a file in pieces, telling how far it got, and syncs the copy.
bool copyFile(const QString &from, const QString &to, std::atomic<int> *percent, QString *error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return false;
    }
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = target.errorString();
        return false;
    }
    const qint64 total = qMax<qint64>(1, source.size());
    qint64 copied = 0;
    QByteArray chunk;
    while (!(chunk = source.read(4 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size()) {
            *error = target.errorString();
            return false;
        }
        copied += chunk.size();
        *percent = int(copied * 100 / total);
    }
    if (source.error() != QFileDevice::NoError) {
        *error = source.errorString();
        return false;
    }
    if (!target.flush()) {
        *error = target.errorString();
        return false;
    }
    target.close();
    if (!syncToDisk(to)) {
        *error = QStringLiteral("Cannot sync %1 to disk").arg(to);
        return false;
    }
    return true;
}

QString liveDatabaseFile()
{
    return DM ? DM->databaseFile() : QString();
}

} // namespace

QString fileName()
{
    return DataBaseName + QStringLiteral(".bak");
}

QString backupFile(const QString &folder)
{
    return QDir(folder).filePath(fileName());
}

QString preRestoreFile(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".pre-restore");
}

Result checkDatabaseFile(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return Result::failed(QStringLiteral("No file %1").arg(file));
    try {
        OwnConnection connection(file);
        if (!connection.error().isEmpty())
            return Result::failed(connection.error());
        // A copy cut short may still pass the check on the pages it has; its header knows better.
        QSqlQuery count = connection.exec(PageCount);
        QSqlQuery size = connection.exec(PageSize);
        if (!count.next() || !size.next())
            return Result::failed(QStringLiteral("Not a database"));
        if (count.value(0).toLongLong() * size.value(0).toLongLong() > info.size())
            return Result::failed(QStringLiteral("The file is shorter than the database it holds"));

        QSqlQuery integrity = connection.exec(IntegrityCheck);
        QStringList problems;
        while (integrity.next())
            problems << integrity.value(0).toString();
        if (problems != QStringList{QStringLiteral("ok")})
            return Result::failed(problems.join(QLatin1Char('\n')));

        QSqlDatabase db = connection.db();
        const QStringList tables = db.tables();
        for (const Schema::Table &table : Schema::tables()) {
            if (!tables.contains(table.name, Qt::CaseInsensitive))
                return Result::failed(QStringLiteral("No table %1").arg(table.name));
            const QSqlRecord record = db.record(table.name);
            for (const Schema::Column &column : table.columns)
                if (record.indexOf(column.name) < 0)
                    return Result::failed(QStringLiteral("No column %1.%2").arg(table.name, column.name));
        }
    } catch (const DbError &error) {
        return Result::failed(error.text());
    }
    return Result::done();
}

Result makeBackup(const QString &folder, const Progress &progress)
{
    const QString live = liveDatabaseFile();
    if (live.isEmpty() || !DM->isOpen())
        return Result::failed(QStringLiteral("The database is not open."));
    if (!QFileInfo(folder).isDir())
        return Result::failed(QStringLiteral("No folder %1").arg(folder));
    const QString target = backupFile(folder);
    const QString temporary = target + QStringLiteral(".part");
    // SQLite keeps a journal beside the copy while it writes it.
    const auto removeTemporary = [&temporary] {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
    };
    // Left by a backup that was cut off; VACUUM INTO writes only a file that does not exist yet.
    removeTemporary();

    FinishOpenStatements();
    const qint64 liveSize = qMax<qint64>(1, QFileInfo(live).size());
    Result result;
    std::atomic<bool> copying{true};
    runOffThread(
        [&] {
            try {
                {
                    OwnConnection connection(live);
                    if (!connection.error().isEmpty())
                        throw DbError(connection.error());
                    connection.exec(VacuumInto, {temporary});
                }
                copying = false;
                if (!syncToDisk(temporary))
                    throw DbError(QStringLiteral("Cannot sync %1 to disk").arg(temporary));
                result = checkDatabaseFile(temporary);
            } catch (const DbError &error) {
                copying = false;
                result = Result::failed(error.text());
            }
        },
        [&] {
            // The copy grows towards the size of the live file; the check that follows has no measure.
            report(progress,
                   copying ? int(qMin<qint64>(99, QFileInfo(temporary).size() * 100 / liveSize)) : -1);
        });

    if (result.ok) {
        QString error;
        if (replaceFile(temporary, target, &error))
            syncToDisk(QFileInfo(target).absolutePath(), true);
        else
            result = Result::failed(error);
    }
    if (!result.ok)
        removeTemporary();
    else
        report(progress, 100);
    return result;
}

Result restore(const QString &folder, const Progress &progress)
{
    const QString live = liveDatabaseFile();
    if (live.isEmpty())
        return Result::failed(QStringLiteral("The database is not open."));
    const QString source = backupFile(folder);
    if (!QFileInfo(source).isFile())
        return Result::failed(QStringLiteral("No backup file in %1").arg(folder));

    // The copy that will become the database is the one checked, beside the database, so what
    // replaces the live file is exactly what passed.
    const QString incoming = live + QStringLiteral(".restoring");
    QFile::remove(incoming);
    Result result;
    std::atomic<int> copied{0};
    std::atomic<bool> copying{true};
    runOffThread(
        [&] {
            QString error;
            if (!copyFile(source, incoming, &copied, &error))
                result = Result::failed(error);
            copying = false;
            if (error.isEmpty())
                result = checkDatabaseFile(incoming);
        },
        [&] { report(progress, copying ? copied.load() : -1); });
    if (!result.ok) {
        QFile::remove(incoming);
        return result;
    }

    FinishOpenStatements();
    DM->close();
    const QString kept = preRestoreFile(live);
    const QString liveJournal = live + QStringLiteral("-journal");
    const QString keptJournal = kept + QStringLiteral("-journal");
    QFile::remove(kept);
    QFile::remove(keptJournal);

    const auto reopen = [&] {
        try {
            DM->open(live);
        } catch (const DbError &) {
        }
    };
    QString error;
    if (!replaceFile(live, kept, &error)) {
        QFile::remove(incoming);
        reopen();
        return Result::failed(error);
    }
    // A journal left beside the live file belongs to it, never to the file that takes its place.
    if (QFileInfo::exists(liveJournal))
        replaceFile(liveJournal, keptJournal, nullptr);
    if (!replaceFile(incoming, live, &error)) {
        replaceFile(kept, live, nullptr);
        QFile::remove(incoming);
        reopen();
        return Result::failed(error);
    }
    syncToDisk(QFileInfo(live).absolutePath(), true);

    try {
        DM->open(live);
        // The restore counts only once the reopened database answers for every table.
        for (const Schema::Table &table : Schema::tables())
            Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name));
    } catch (const DbError &failure) {
        DM->close();
        QFile::remove(live);
        replaceFile(kept, live, nullptr);
        if (QFileInfo::exists(keptJournal))
            replaceFile(keptJournal, liveJournal, nullptr);
        reopen();
        return Result::failed(failure.text());
    }
    report(progress, 100);
    return Result::done();
}

} // namespace Backup
