#include "app/Backup.h"

#include "app/Access.h"
#include "app/AuditTrail.h"
#include "app/DataModule.h"
#include "app/DbError.h"
#include "app/HandOver.h"
#include "app/Schema.h"
#include "app/Sql.h"
#include "app/SqliteHandle.h"
#include "util/Clock.h"
#include "app/ServerBackup.h"
#include "app/SqlDialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace Backup {

namespace {

// The statements here are SQLite's own; a server database would back up by its own tools.
const QString IntegrityCheck = SqlDialect::integrityCheck();
const QString QuickCheck = SqlDialect::quickCheck();
const QString PageCount = SqlDialect::pageCount();
const QString PageSize = SqlDialect::pageSize();
const int Chunk = 4 << 20;
// A marker older than this was left by a station that stopped in the middle of a backup.
const qint64 MarkerLifeSeconds = 30 * 60;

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
        QSqlDatabase db = QSqlDatabase::addDatabase(SqlDialect::driver(), m_name);
        db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=ro"));
        db.setConnectOptions(
            SqlDialect::readOnlyConnectOptions());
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
    QSqlQuery exec(const QString &sql) const
    {
        QSqlQuery query(db());
        query.setForwardOnly(true);
        if (!query.exec(sql))
            throw DbError(errorText(query.lastError()), QString(),
                          DbError::classify(errorText(query.lastError()), query.lastError().nativeErrorCode()));
        return query;
    }
    qint64 number(const QString &sql) const
    {
        QSqlQuery query = exec(sql);
        if (!query.next())
            throw DbError(QStringLiteral("Not a database"), QString(), DbError::NotADatabase);
        return query.value(0).toLongLong();
    }

private:
    QString m_name;
    QString m_error;
};

// Why a file operation failed, from the system's error number.
Result fileFailure(const QString &path, int error)
{
    const QString text = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Result::failed(text, Result::DiskFull);
    case EACCES:
    case EPERM:
    case EROFS:
        return Result::failed(text, Result::NotWritable);
    default:
        return Result::failed(text);
    }
}

// A file written with the system's calls, so that a full disk shows as such and never as success.
class OutFile
{
public:
    explicit OutFile(const QString &path) : m_path(path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0)
            m_result = fileFailure(path, errno);
    }
    ~OutFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_result.ok; }
    const Result &result() const { return m_result; }
    bool write(const char *data, qint64 size)
    {
        while (ok() && size > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(size));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_result = fileFailure(m_path, written < 0 ? errno : ENOSPC);
                break;
            }
            data += written;
            size -= written;
        }
        return ok();
    }
    // Synced and closed: the bytes are on the disk.
    bool finish()
    {
        if (ok() && ::fsync(m_fd) != 0)
            m_result = fileFailure(m_path, errno);
        if (m_fd >= 0 && ::close(m_fd) != 0 && ok())
            m_result = fileFailure(m_path, errno);
        m_fd = -1;
        return ok();
    }

private:
    QString m_path;
    int m_fd = -1;
    Result m_result = Result::done();
};

// CRC-32 of a copy: it is there to find damage (a cut or changed byte), not to resist a forger, and
// it keeps up with the disk where a cryptographic hash would double the time of a backup.
class Hash
{
public:
    void add(const char *data, qint64 size)
    {
        m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef *>(data), z_size_t(size));
    }
    QByteArray hex() const { return QByteArray::number(qulonglong(m_crc), 16).rightJustified(8, '0'); }

private:
    uLong m_crc = crc32_z(0, nullptr, 0);
};

// Hashes a file's bytes as they are on disk now; empty with *result set when it cannot be read.
QByteArray hashFile(const QString &path, Result *result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *result = Result::failed(file.errorString());
        return QByteArray();
    }
    Hash hash;
    QByteArray buffer(Chunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(buffer.data(), buffer.size());
        if (read < 0) {
            *result = Result::failed(file.errorString());
            return QByteArray();
        }
        if (read == 0)
            break;
        hash.add(buffer.constData(), read);
    }
    return hash.hex();
}

// Makes a folder's entries (a rename) durable before anything relies on them.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Renames over an existing file in one step (QFile::rename refuses an existing target).
bool replaceFile(const QString &from, const QString &to, Result *result = nullptr)
{
    std::error_code code;
    std::filesystem::rename(fsPath(from), fsPath(to), code);
    if (code && result)
        *result = fileFailure(to, code.value());
    return !code;
}

bool sameFile(const QString &a, const QString &b)
{
    std::error_code code;
    return std::filesystem::equivalent(fsPath(a), fsPath(b), code) && !code;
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

QString liveDatabaseFile()
{
    return DM ? DM->databaseFile() : QString();
}

Result managersOnly()
{
    if (Access::isManager(CurrentUserRoll))
        return Result::done();
    return Result::failed(Access::settingsManagersOnlyMessage(), Result::NotAllowed);
}

Result folderWritable(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return Result::failed(QStringLiteral("No folder %1").arg(folder), Result::FolderMissing);
    if (!info.isWritable())
        return Result::failed(QStringLiteral("The folder %1 is read-only").arg(folder), Result::NotWritable);
    return Result::done();
}

// One line of the sum file: hash, size and the time the backup was made.
struct Sum
{
    QByteArray hash;
    qint64 size = -1;
    QDateTime made;
};

QList<Sum> readSums(const QString &path)
{
    QList<Sum> sums;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return sums;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 4 || parts.at(0) != "crc32")
            continue;
        sums.append({parts.at(1), parts.at(2).toLongLong(),
                     QDateTime::fromString(QString::fromLatin1(parts.at(3)), Qt::ISODate)});
    }
    return sums;
}

QByteArray sumLine(const Sum &sum)
{
    return "crc32 " + sum.hash + ' ' + QByteArray::number(sum.size) + ' ' +
           sum.made.toString(Qt::ISODate).toLatin1() + '\n';
}

// The objects a sound backup may hold besides the ten tables: SQLite's own and plain indexes.
Result checkSchemaObjects(const OwnConnection &connection)
{
    // A table may stand as first made or with the columns added since (a backup from before them
    // gains them when opened); a table added since may be missing.
    QHash<QString, QStringList> programTables;
    for (const Schema::Table &table : Schema::tables()) {
        const QString first = Schema::createStatement(table);
        QString grown = first;
        for (const Schema::AddedColumn &added : Schema::addedColumns())
            if (added.table == table.name)
                grown.insert(grown.lastIndexOf(QLatin1Char(')')),
                             QStringLiteral(", ") + Schema::columnDefinition(added.column));
        programTables.insert(table.name.toLower(),
                             {Schema::comparableStatement(first), Schema::comparableStatement(grown)});
    }
    for (const Schema::Table &table : Schema::addedTables())
        programTables.insert(table.name.toLower(), {Schema::comparableStatement(Schema::createStatement(table))});
    QSqlQuery objects = connection.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    QSet<QString> seen;
    while (objects.next()) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        const QString table = objects.value(2).toString().toLower();
        const QString sql = objects.value(3).toString().simplified();
        const auto foreign = [&] {
            return Result::failed(QStringLiteral("The backup holds %1 %2, which this program does not make").arg(type, name),
                                  Result::ForeignBackup);
        };
        if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) && type != QLatin1String("trigger") &&
            type != QLatin1String("view"))
            continue; // SQLite's own: autoindexes, sequences, statistics
        if (type == QLatin1String("table")) {
            if (!programTables.value(name.toLower()).contains(Schema::comparableStatement(sql)))
                return foreign();
            seen.insert(name.toLower());
        } else if (type == QLatin1String("index")) {
            // A plain index only speeds reads; a unique one would refuse the program's saves.
            if (!programTables.contains(table) || !sql.startsWith(QLatin1String("CREATE INDEX "), Qt::CaseInsensitive))
                return foreign();
        } else {
            return foreign();
        }
    }
    Sql::checkRowsRead(objects);
    for (const Schema::Table &table : Schema::tables())
        if (!seen.contains(table.name.toLower()))
            return Result::failed(QStringLiteral("No table %1").arg(table.name), Result::DamagedBackup);
    return Result::done();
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

QString sumFile(const QString &folder)
{
    return backupFile(folder) + QStringLiteral(".sum");
}

QString preRestoreFile(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".pre-restore");
}

QString incomingFile(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".restoring");
}

QString runningMarkerFile(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".backup-running");
}

bool isRunning(const QString &databaseFile)
{
    const QFileInfo marker(runningMarkerFile(databaseFile));
    return marker.exists() && marker.lastModified().secsTo(QDateTime::currentDateTime()) < MarkerLifeSeconds;
}

Result checkDatabaseFile(const QString &file, Depth depth)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return Result::failed(QStringLiteral("No file %1").arg(file), Result::NoBackup);
    try {
        OwnConnection connection(file);
        if (!connection.error().isEmpty())
            return Result::failed(connection.error(), Result::DamagedBackup);
        // A copy cut short may still pass the check on the pages it has; its header knows better.
        if (connection.number(PageCount) * connection.number(PageSize) > info.size())
            return Result::failed(QStringLiteral("The file is shorter than the database it holds"),
                                  Result::DamagedBackup);
        const Result objects = checkSchemaObjects(connection);
        if (!objects.ok)
            return objects;

        if (depth != Depth::SchemaOnly) {
            QSqlQuery check = connection.exec(depth == Depth::Full ? IntegrityCheck : QuickCheck);
            QStringList problems;
            while (check.next())
                problems << check.value(0).toString();
            Sql::checkRowsRead(check);
            if (problems != QStringList{QStringLiteral("ok")})
                return Result::failed(problems.join(QLatin1Char('\n')), Result::DamagedBackup);
        }

        QSqlDatabase db = connection.db();
        for (const Schema::Table &table : Schema::tables()) {
            const QSqlRecord record = db.record(table.name);
            for (const Schema::Column &column : table.columns)
                if (record.indexOf(column.name) < 0)
                    return Result::failed(QStringLiteral("No column %1.%2").arg(table.name, column.name),
                                          Result::DamagedBackup);
        }
    } catch (const DbError &error) {
        return Result::failed(error.text(), Result::DamagedBackup);
    }
    return Result::done();
}

namespace {

Contents countsOf(const QString &file)
{
    Contents contents;
    contents.found = QFileInfo(file).isFile();
    try {
        OwnConnection connection(file);
        if (connection.error().isEmpty()) {
            contents.orders = connection.number(QStringLiteral("SELECT COUNT(*) FROM Orders"));
            contents.invoices = connection.number(QStringLiteral("SELECT COUNT(*) FROM InvoiceList"));
        }
    } catch (const DbError &) {
        contents.orders = contents.invoices = -1;
    }
    return contents;
}

} // namespace

Contents describe(const QString &folder)
{
    if (SqlDialect::onServer())
        return ServerBackup::describe(folder);
    const QString file = backupFile(folder);
    Contents contents = countsOf(file);
    if (!contents.found)
        return contents;
    const QFileInfo info(file);
    contents.made = info.lastModified();
    // The time written with the backup survives a copy that did not keep the file's own time.
    const QList<Sum> sums = readSums(sumFile(folder));
    if (!sums.isEmpty() && sums.first().size == info.size() && sums.first().made.isValid())
        contents.made = sums.first().made.toLocalTime();
    return contents;
}

Contents describeLive()
{
    Contents contents;
    contents.found = DM && DM->isOpen();
    if (!contents.found)
        return contents;
    FinishOpenStatements();
    try {
        contents.orders = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders")).toLongLong();
        contents.invoices = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceList")).toLongLong();
    } catch (const DbError &) {
        // A damaged database is what a restore is for: the question says the counts are unknown.
        contents.orders = contents.invoices = -1;
    }
    contents.made = QFileInfo(DM->databaseFile()).lastModified();
    return contents;
}

namespace {
const QString FileMethod = QStringLiteral("copy of the database file's pages (SQLite)");
Result makeFileBackup(const QString &folder, const Progress &progress);
Result restoreFile(const QString &folder, const Progress &progress);
} // namespace

namespace {

// A backup or restore on the engine's own way (the file's pages, or the server's tools); one that
// was made leaves its row in the audit trail, and a trail that cannot be written is reported like any
// failure.
using Step = Result (*)(const QString &, const Progress &);
Result runNoted(Step onServer, Step onFile, const QString &action, const QString &folder, const Progress &progress)
{
    Result made;
    if (SqlDialect::onServer()) {
        made = onServer(folder, progress);
    } else {
        made = onFile(folder, progress);
        made.method = FileMethod;
    }
    if (!made.ok)
        return made;
    try {
        AuditTrail::note(QStringLiteral("Backup"), QDir::toNativeSeparators(folder), action,
                         {{QStringLiteral("method"), made.method}});
    } catch (const DbError &error) {
        Result failed = Result::failed(error.text());
        failed.method = made.method;
        return failed;
    }
    return made;
}

} // namespace

Result makeBackup(const QString &folder, const Progress &progress)
{
    const Result allowed = managersOnly();
    if (!allowed.ok)
        return allowed;
    return makeScheduledBackup(folder, progress);
}

Result makeScheduledBackup(const QString &folder, const Progress &progress)
{
    return runNoted(&ServerBackup::makeBackup, &makeFileBackup, QStringLiteral("پشتیبان گیری"), folder, progress);
}

Result restore(const QString &folder, const Progress &progress)
{
    const Result allowed = managersOnly();
    if (!allowed.ok)
        return allowed;
    // The restored data's own trail goes on from the backup's last row, with the restore itself.
    return runNoted(&ServerBackup::restore, &restoreFile, QStringLiteral("بازیابی"), folder, progress);
}

namespace {

Result makeFileBackup(const QString &folder, const Progress &progress)
{
    const QString live = liveDatabaseFile();
    if (live.isEmpty() || !DM->isOpen())
        return Result::failed(QStringLiteral("The database is not open."));
    const Result writable = folderWritable(folder);
    if (!writable.ok)
        return writable;
    // A copy of a damaged database would replace a good backup with a damaged one.
    try {
        DM->awaitSoundFile();
    } catch (const DbError &error) {
        return Result::failed(error.reportText(), Result::DamagedDatabase);
    }
    const QString target = backupFile(folder);
    const QString temporary = target + QStringLiteral(".part");
    const QString sums = sumFile(folder);
    const QString sumsTemporary = sums + QStringLiteral(".part");
    const auto removeTemporary = [&] {
        QFile::remove(temporary);
        QFile::remove(sumsTemporary);
    };
    removeTemporary(); // left by a backup that was cut off

    FinishOpenStatements();
    // Other stations name the backup when their save waits for it.
    const QString marker = runningMarkerFile(live);
    {
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly))
            file.write(QSysInfo::machineHostName().toUtf8());
    }
    Result result = Result::done();
    Sum sum;
    sum.made = Clock::now();
    std::atomic<int> percent{0};
    runOffThread(
        [&] {
            try {
                OutFile out(temporary);
                {
                    OwnConnection source(live);
                    if (!source.error().isEmpty())
                        throw DbError(source.error());
                    // The read lock holds every page still while they are copied: a writer may
                    // prepare its change but commits only after the copy.
                    source.exec(QStringLiteral("BEGIN"));
                    source.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
                    sum.size = source.number(PageCount) * source.number(PageSize);
                    Hash hash;
                    QByteArray buffer(Chunk, Qt::Uninitialized);
                    for (qint64 offset = 0; offset < sum.size && out.ok(); offset += Chunk) {
                        const int length = int(qMin<qint64>(Chunk, sum.size - offset));
                        QString error;
                        if (!SqliteHandle::readMainFile(source.db(), offset, buffer.data(), length, &error))
                            throw DbError(error);
                        hash.add(buffer.constData(), length);
                        out.write(buffer.constData(), length);
                        percent = int(offset * 90 / qMax<qint64>(1, sum.size));
                    }
                    sum.hash = hash.hex();
                    source.exec(QStringLiteral("ROLLBACK"));
                }
                if (!out.finish()) {
                    result = out.result();
                    return;
                }
                percent = -1;
                // What the disk holds now is what was read under the lock.
                Result readBack = Result::done();
                if (hashFile(temporary, &readBack) != sum.hash) {
                    result = readBack.ok ? Result::failed(QStringLiteral("The copy differs from the database"))
                                         : readBack;
                    return;
                }
                OutFile sumsOut(sumsTemporary);
                // The previous backup's line stays until the new backup is in place, so a cut
                // between the two renames leaves a sum for whichever backup the folder holds.
                const QList<Sum> older = readSums(sums);
                QByteArray text = sumLine(sum);
                if (!older.isEmpty())
                    text += sumLine(older.first());
                sumsOut.write(text.constData(), text.size());
                if (!sumsOut.finish())
                    result = sumsOut.result();
            } catch (const DbError &error) {
                result = Result::failed(error.text(), error.kind() == DbError::Locked ? Result::Busy : Result::Failed);
            }
        },
        [&] { report(progress, percent); });
    QFile::remove(marker);

    if (result.ok && replaceFile(sumsTemporary, sums, &result) && replaceFile(temporary, target, &result))
        syncFolder(QFileInfo(target).absolutePath());
    if (!result.ok)
        removeTemporary();
    else
        report(progress, 100);
    return result;
}



// Copies the backup beside the database, hashing it on the way, and checks the copy.
Result prepareIncoming(const QString &source, const QString &incoming, const QString &sums,
                       std::atomic<int> *percent, bool *checkAfterOpen)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fileFailure(source, errno);
    OutFile out(incoming);
    Hash hash;
    const qint64 total = qMax<qint64>(1, in.size());
    qint64 copied = 0;
    QByteArray buffer(Chunk, Qt::Uninitialized);
    while (out.ok()) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0)
            return Result::failed(in.errorString(), Result::DamagedBackup);
        if (read == 0)
            break;
        hash.add(buffer.constData(), read);
        out.write(buffer.constData(), read);
        copied += read;
        *percent = int(copied * 90 / total);
    }
    if (!out.finish())
        return out.result();
    *percent = -1;
    const QByteArray hex = hash.hex();
    bool proven = false;
    for (const Sum &sum : readSums(sums))
        proven = proven || (sum.hash == hex && sum.size == copied);
    *checkAfterOpen = proven;
    // A backup this program wrote that is still byte for byte what it wrote is a copy of a database
    // that was checked when it was opened: its tables and schema objects are checked here, its
    // pages by the check every opened file gets, on a worker while saves wait for it. Any other
    // file gets the full check before it may replace anything.
    return checkDatabaseFile(incoming, proven ? Depth::SchemaOnly : Depth::Full);
}

// Gives the live file a second name, replacing an older kept file in one step.
Result keepLiveFile(const QString &live, const QString &kept)
{
    const QString next = kept + QStringLiteral(".new");
    QFile::remove(next);
    std::error_code code;
    std::filesystem::create_hard_link(fsPath(live), fsPath(next), code);
    if (code) {
        // A file system without hard links gets a copy, read through the open connection's own
        // file: closing a descriptor of our own on the file would drop the lock held on it.
        const qint64 size = QFileInfo(live).size();
        OutFile out(next);
        QByteArray buffer(Chunk, Qt::Uninitialized);
        for (qint64 offset = 0; offset < size && out.ok(); offset += Chunk) {
            const int length = int(qMin<qint64>(Chunk, size - offset));
            QString error;
            if (!SqliteHandle::readMainFile(Sql::db(), offset, buffer.data(), length, &error)) {
                QFile::remove(next);
                return Result::failed(error);
            }
            out.write(buffer.constData(), length);
        }
        if (!out.finish()) {
            QFile::remove(next);
            return out.result();
        }
    }
    Result result = Result::done();
    if (!replaceFile(next, kept, &result))
        QFile::remove(next);
    return result;
}

std::function<bool(RestoreStep)> &stepHook()
{
    static std::function<bool(RestoreStep)> hook;
    return hook;
}

bool goOn(RestoreStep step)
{
    return !stepHook() || stepHook()(step);
}

Result cutOff()
{
    return Result::failed(QStringLiteral("Stopped"));
}

void reopen(const QString &live)
{
    try {
        DM->open(live, false);
    } catch (const DbError &) {
    }
}

} // namespace

void setRestoreStepHook(std::function<bool(RestoreStep)> hook)
{
    stepHook() = std::move(hook);
}

namespace {

Result restoreFile(const QString &folder, const Progress &progress)
{
    const QString live = liveDatabaseFile();
    if (live.isEmpty())
        return Result::failed(QStringLiteral("The database is not open."));
    if (!QFileInfo(folder).isDir())
        return Result::failed(QStringLiteral("No folder %1").arg(folder), Result::FolderMissing);
    const QString source = backupFile(folder);
    if (!QFileInfo(source).isFile())
        return Result::failed(QStringLiteral("No backup file in %1").arg(folder), Result::NoBackup);
    const QString liveFolder = QFileInfo(live).absolutePath();
    if (!QFileInfo(liveFolder).isWritable())
        return Result::failed(QStringLiteral("The folder %1 is read-only").arg(liveFolder), Result::NotWritable);

    // The copy that will become the database is the one checked, beside the database, so what
    // replaces the live file is exactly what passed.
    const QString incoming = incomingFile(live);
    QFile::remove(incoming);
    Result result;
    std::atomic<int> percent{0};
    bool checkAfterOpen = false;
    runOffThread([&] { result = prepareIncoming(source, incoming, sumFile(folder), &percent, &checkAfterOpen); },
                 [&] { report(progress, percent); });
    if (!result.ok) {
        QFile::remove(incoming);
        return result;
    }
    if (!goOn(RestoreStep::Copied))
        return cutOff();

    FinishOpenStatements();
    // No other station is in the middle of a save while the file changes under it; their next
    // save finds the file replaced and says so.
    bool locked = false;
    try {
        Sql::exec(QStringLiteral("BEGIN EXCLUSIVE"));
        locked = true;
    } catch (const DbError &error) {
        if (error.kind() == DbError::Locked) {
            QFile::remove(incoming);
            return Result::failed(error.text(), Result::Busy);
        }
        // A damaged live file may refuse even the lock; it is the one being replaced.
    }
    const QString kept = preRestoreFile(live);
    result = keepLiveFile(live, kept);
    const bool stopped = result.ok && !goOn(RestoreStep::LiveKept);
    // The one step that changes what the live name holds.
    if (result.ok && !stopped && replaceFile(incoming, live, &result))
        syncFolder(liveFolder);
    if (locked)
        Sql::rollbackIfOpen();
    if (stopped || (result.ok && !goOn(RestoreStep::Swapped)))
        return cutOff();
    if (!result.ok) {
        QFile::remove(incoming);
        return result;
    }
    DM->close();

    try {
        DM->open(live, checkAfterOpen);
        // The restore counts only once the reopened database answers for every table.
        for (const Schema::Table &table : Schema::tables())
            Sql::scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table.name));
    } catch (const DbError &failure) {
        DM->close();
        replaceFile(kept, live);
        syncFolder(liveFolder);
        reopen(live);
        return Result::failed(failure.text());
    }
    report(progress, 100);
    return Result::done();
}

} // namespace

QString finishInterruptedRestore(const QString &live)
{
    const QString incoming = incomingFile(live);
    const QString kept = preRestoreFile(live);
    const QString keptNext = kept + QStringLiteral(".new");
    const QString name = QDir::toNativeSeparators(live);
    if (QFileInfo::exists(live)) {
        if (!QFileInfo::exists(incoming)) {
            QFile::remove(keptNext);
            return QString();
        }
        // Cut off before the swap: the database is the one from before the restore. A kept name
        // that is the live file itself keeps nothing.
        QFile::remove(incoming);
        QFile::remove(keptNext);
        if (sameFile(kept, live))
            QFile::remove(kept);
        return QStringLiteral("بازیابی اطلاعات از نسخه پشتیبان نیمه کاره ماند و انجام نشد. پایگاه داده «%1» همان "
                              "است که پیش از بازیابی بود. اگر بازیابی را می خواهید، آن را دوباره انجام دهید.")
            .arg(name);
    }
    // No database under its name: what a restore left beside it takes its place, never a new empty
    // database.
    if (QFileInfo::exists(incoming) && checkDatabaseFile(incoming).ok && replaceFile(incoming, live)) {
        syncFolder(QFileInfo(live).absolutePath());
        return QStringLiteral("بازیابی اطلاعات از نسخه پشتیبان نیمه کاره مانده بود و اکنون کامل شد. پایگاه داده "
                              "«%1» همان نسخه پشتیبان بازیابی شده است.")
            .arg(name);
    }
    for (const QString &older : {kept, keptNext}) {
        if (QFileInfo::exists(older) && replaceFile(older, live)) {
            syncFolder(QFileInfo(live).absolutePath());
            return QStringLiteral("بازیابی اطلاعات از نسخه پشتیبان نیمه کاره ماند و انجام نشد. پایگاه داده «%1» به "
                                  "همان که پیش از بازیابی بود برگردانده شد. اگر بازیابی را می خواهید، آن را دوباره "
                                  "انجام دهید.")
                .arg(name);
        }
    }
    if (QFileInfo::exists(incoming))
        throw DbError(QStringLiteral("پایگاه داده «%1» وجود ندارد و فایل بازیابی نیمه کاره کنار آن («%2») سالم نیست. "
                                     "برنامه پایگاه داده خالی نمی سازد تا اطلاعات از دست نرود؛ نسخه پشتیبان را در "
                                     "پوشه پایگاه داده قرار دهید یا با پشتیبانی تماس بگیرید.")
                          .arg(name, QDir::toNativeSeparators(incoming)),
                      QStringLiteral("The database is missing and the interrupted restore's copy is damaged."),
                      DbError::CannotOpen);
    return QString();
}

} // namespace Backup
