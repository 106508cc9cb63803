#include "app/DataModule.h"

#include "app/AppFolders.h"
#include "app/DatabaseSettings.h"
#include "app/DbError.h"
#include "app/ErrorReport.h"
#include "app/Schema.h"
#include "app/Sql.h"
#include "app/SqlDialect.h"
#include "app/SqliteHandle.h"
#include "app/StationNews.h"
#include "app/Backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

TDM *DM = nullptr;
bool FirstRun = false;

namespace {

QString connectionName() { return QLatin1String(TDM::ConnectionName); }

QString engineText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// Indexes are an optimisation: a file made elsewhere may lack a table or column, or be read-only,
// and then simply goes without.
void createIndexes()
{
    QSqlDatabase db = Sql::db();
    const QStringList existing = db.tables();
    for (const Schema::Index &index : Schema::indexes()) {
        if (!existing.contains(index.table, Qt::CaseInsensitive))
            continue;
        const QSqlRecord record = db.record(SqlDialect::catalogName(index.table));
        bool columnsPresent = true;
        for (const QString &column : index.columns)
            columnsPresent = columnsPresent && record.indexOf(column) >= 0;
        if (!columnsPresent)
            continue;
        QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                          .arg(index.name, index.table,
                               SqlDialect::indexColumns(index.expression.isEmpty() ? index.columns
                                                                                   : QStringList{index.expression}));
        if (!index.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + index.where;
        QSqlQuery query(db);
        query.exec(sql);
    }
}

// Tables and columns added since the ten tables' first form, made where missing. A file that cannot
// be written (read-only, made elsewhere without the tables) goes without; the program then refuses
// only what needs them.
void addMissingSchema()
{
    QSqlDatabase db = Sql::db();
    const QStringList existing = db.tables();
    // A file without the program's tables (one being made, or one from elsewhere) is left as it is.
    if (!existing.contains(QStringLiteral("Orders"), Qt::CaseInsensitive))
        return;
    for (const Schema::AddedColumn &added : Schema::addedColumns()) {
        if (!existing.contains(added.table, Qt::CaseInsensitive) ||
            db.record(SqlDialect::catalogName(added.table)).indexOf(added.column.name) >= 0)
            continue;
        QSqlQuery query(db);
        query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                       .arg(added.table, Schema::columnDefinition(added.column)));
    }
    for (const Schema::Table &table : Schema::addedTables()) {
        QSqlQuery query(db);
        query.exec(Schema::createStatement(table).replace(QStringLiteral("CREATE TABLE "),
                                                          QStringLiteral("CREATE TABLE IF NOT EXISTS ")));
    }
}

} // namespace

struct TDM::CheckRun
{
    QString file;
    std::thread worker;
    std::atomic<FileCheck> state{FileCheck::Running};
    QString problem; // quick_check's report; written by the worker before state changes
    std::mutex mutex;
    void *engine = nullptr; // the worker's connection while it runs, for interrupt
    std::atomic<bool> stopped{false};
};

namespace {

// A copy that fails SQLite's own page check must not be written to or backed up over a good
// backup; the problems go into the report's detail.
void runCheck(const std::shared_ptr<TDM::CheckRun> &run)
{
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("kvCheck%1").arg(++counter);
    TDM::FileCheck answer = TDM::FileCheck::Sound;
    {
        QSqlDatabase db = AddReaderConnection(name, run->file);
        if (db.open()) {
            {
                std::lock_guard<std::mutex> lock(run->mutex);
                run->engine = run->stopped ? nullptr : SqliteHandle::engineHandle(db);
            }
            QSqlQuery query(db);
            query.setForwardOnly(true);
            QStringList problems;
            if (!run->stopped && query.exec(SqlDialect::quickCheck())) {
                while (query.next())
                    problems << query.value(0).toString();
                if (query.lastError().isValid())
                    problems << engineText(query.lastError());
                if (problems != QStringList{QStringLiteral("ok")})
                    answer = TDM::FileCheck::Damaged;
            } else if (!run->stopped) {
                // A file too broken for the check to start is damaged; a lock held by another
                // station for the whole wait says nothing about the pages.
                const QSqlError error = query.lastError();
                const DbError::Kind kind = DbError::classify(engineText(error), error.nativeErrorCode());
                if (kind == DbError::Damaged || kind == DbError::NotADatabase) {
                    answer = TDM::FileCheck::Damaged;
                    problems << engineText(error);
                }
            }
            run->problem = problems.join(QLatin1Char('\n'));
            query = QSqlQuery();
            std::lock_guard<std::mutex> lock(run->mutex);
            run->engine = nullptr;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (run->stopped)
        return;
    run->state = answer;
}

// The shared connection on the engine's driver, made anew when the engine changed (no statement of
// the other engine's may be left open then).
QSqlDatabase sharedConnection()
{
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (db.driverName() == SqlDialect::driver())
        return db;
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName());
    return QSqlDatabase::addDatabase(SqlDialect::driver(), connectionName());
}

} // namespace

TDM::TDM(QObject *parent) : QObject(parent)
{
    QSqlDatabase::addDatabase(SqlDialect::driver(), connectionName());
    Sql::setConnection({connectionName(), [this] { return databaseFile(); }, [this] { beforeWrite(); }});
}

TDM::~TDM()
{
    stopCheck();
    close();
    Sql::setConnection({});
    // The connection must be released after every QSqlDatabase copy is gone.
    QSqlDatabase::removeDatabase(connectionName());
}

void TDM::open(const QString &databaseFile, bool checkFile)
{
    stopCheck();
    close();
    m_server.clear();
    SqlDialect::useServer(false);
    QSqlDatabase db = sharedConnection();
    // mode=rw: SQLite must not quietly create an empty file in place of a missing database.
    db.setDatabaseName(QUrl::fromLocalFile(databaseFile).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    // A short engine wait: longer waits for another station happen in Sql::exec, where the window
    // keeps painting.
    db.setConnectOptions(SqlDialect::connectOptions());
    if (!db.open()) {
        const QSqlError error = db.lastError();
        throw DbError::fromEngine(engineText(error), error.nativeErrorCode(), databaseFile);
    }
    prepareConnection();

    m_check = std::make_shared<CheckRun>();
    m_check->file = databaseFile;
    if (!checkFile) {
        m_check->state = FileCheck::Sound;
        return;
    }
    const std::shared_ptr<CheckRun> run = m_check;
    run->worker = std::thread([run, this] {
        runCheck(run);
        QMetaObject::invokeMethod(this, [this, run] { checkAnswered(run); }, Qt::QueuedConnection);
    });
}

void TDM::openServer(const DatabaseSettings &settings)
{
    stopCheck();
    close();
    SqlDialect::useServer(true);
    m_server = settings.describe();
    QSqlDatabase db = sharedConnection();
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    // No password here: the client library reads PGPASSWORD, PGPASSFILE or ~/.pgpass itself.
    db.setPassword(QString());
    db.setConnectOptions(SqlDialect::connectOptions());
    if (!db.open()) {
        const QSqlError error = db.lastError();
        // A refused connection carries no SQLSTATE: it is one that did not open.
        const QString code = error.nativeErrorCode().isEmpty() ? QStringLiteral("08006") : error.nativeErrorCode();
        throw DbError::fromEngine(engineText(error), code, m_server);
    }
    prepareConnection();
    StationNews::listen(db);
    // The server checks its own pages; there is no file to check.
    m_check = std::make_shared<CheckRun>();
    m_check->file = m_server;
    m_check->state = FileCheck::Sound;
}

bool TDM::onServer() const
{
    return !m_server.isEmpty();
}

void TDM::prepareConnection()
{
    try {
        for (const QString &statement : SqlDialect::openStatements())
            Sql::exec(statement);
    } catch (const DbError &) {
        close();
        throw;
    }
    addMissingSchema();
    createIndexes();
}

void TDM::stopCheck()
{
    if (!m_check)
        return;
    {
        std::lock_guard<std::mutex> lock(m_check->mutex);
        m_check->stopped = true;
        SqliteHandle::interrupt(m_check->engine);
    }
    if (m_check->worker.joinable())
        m_check->worker.join();
    m_check.reset();
}

void TDM::checkAnswered(const std::shared_ptr<CheckRun> &run)
{
    if (run != m_check || run->stopped)
        return;
    const bool sound = run->state != FileCheck::Damaged;
    if (!sound) {
        try {
            awaitSoundFile();
        } catch (const DbError &error) {
            ShowErrorReport(error.reportText());
        }
    }
    Q_EMIT fileChecked(sound);
}

TDM::FileCheck TDM::fileCheck() const
{
    return m_check ? m_check->state.load() : FileCheck::Running;
}

void TDM::awaitSoundFile()
{
    if (!m_check)
        return;
    const std::shared_ptr<CheckRun> run = m_check;
    // A small file answers within moments: no event loop turns inside the save for that.
    for (int i = 0; i < 100 && run->state == FileCheck::Running && !run->stopped; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (run->state == FileCheck::Running) {
        if (QCoreApplication::instance()) {
            QEventLoop loop;
            QTimer timer;
            timer.setInterval(10);
            QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
                if (run->state != FileCheck::Running || run->stopped)
                    loop.quit();
            });
            timer.start();
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        } else if (run->worker.joinable()) {
            run->worker.join();
        }
    }
    if (run->state == FileCheck::Damaged) {
        const DbError damaged = DbError::fromEngine(QStringLiteral("database disk image is malformed"),
                                                    QStringLiteral("11"), run->file);
        throw DbError(damaged.text(), run->problem, DbError::Damaged);
    }
}

void TDM::beforeWrite()
{
    awaitSoundFile();
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (onServer() || !SqliteHandle::fileMoved(db))
        return;
    const QString file = databaseFile();
    FinishOpenStatements();
    open(file, false);
    throw DbError(QStringLiteral("پایگاه داده «%1» در ایستگاه دیگری با یک نسخه پشتیبان جایگزین شد (بازیابی "
                                 "اطلاعات). برنامه پایگاه داده بازیابی شده را باز کرد و این تغییر ذخیره نشد. "
                                 "صفحه را ببندید و دوباره باز کنید و تغییر را دوباره وارد کنید.")
                      .arg(QDir::toNativeSeparators(file)),
                  QStringLiteral("The database file was replaced while it was open."), DbError::Replaced);
}

void TDM::close()
{
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    if (db.isOpen())
        db.close();
}

bool TDM::isOpen() const
{
    return QSqlDatabase::database(connectionName(), false).isOpen();
}

QString TDM::databaseFile() const
{
    if (onServer())
        return m_server;
    const QString name = QSqlDatabase::database(connectionName(), false).databaseName();
    return QUrl(name.section(QLatin1Char('?'), 0, 0)).toLocalFile();
}

QString GetConnectionString()
{
    InitAppFolders();
    const QString path = DataBasePath + DataBaseName + QStringLiteral(".accdb");
    // A restore cut off by a crash is finished or undone first, so that a database it moved aside
    // is never mistaken for a first start.
    const QString recovered = Backup::finishInterruptedRestore(path);
    if (!recovered.isEmpty())
        ShowErrorReport(recovered);
    if (!QFileInfo::exists(path))
        CreateDataBase(path);
    return path;
}

bool CreateTables()
{
    for (const QString &statement : SqlDialect::schemaPreamble())
        Sql::exec(statement);
    for (const Schema::Table &table : Schema::tables())
        Sql::exec(Schema::createStatement(table));
    // Added the same way as to an older file, so every database holds the same statements.
    for (const Schema::AddedColumn &added : Schema::addedColumns())
        Sql::exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(added.table, Schema::columnDefinition(added.column)));
    // The open that preceded this may have made them already.
    for (const Schema::Table &table : Schema::addedTables())
        Sql::exec(Schema::createStatement(table).replace(QStringLiteral("CREATE TABLE "),
                                                         QStringLiteral("CREATE TABLE IF NOT EXISTS ")));
    return true;
}

QString CreateDataBase(const QString &path)
{
    // Built under a temporary name and renamed into place, so a failure never leaves a half-made
    // database that later starts would take as it is.
    const QString building = path + QStringLiteral(".creating");
    QFile::remove(building);
    QString status;
    try {
        DM->close();
        {
            QFile file(building);
            if (!file.open(QIODevice::WriteOnly)) {
                const QFileInfo folder(QFileInfo(path).absolutePath());
                const QString name = QDir::toNativeSeparators(folder.absoluteFilePath());
                // A read-only program folder shows as a missing database folder: say what it is.
                if (!folder.isDir() || !folder.isWritable())
                    throw DbError(QStringLiteral("پوشه «%1» وجود ندارد یا فقط خواندنی است و پایگاه داده در آن "
                                                 "ساخته نمی شود. اجازه نوشتن در پوشه برنامه را بدهید.")
                                      .arg(name),
                                  file.errorString(), DbError::ReadOnly);
                throw DbError(QStringLiteral("فایل پایگاه داده «%1» ساخته نشد.")
                                  .arg(QDir::toNativeSeparators(path)),
                              file.errorString(), DbError::CannotOpen);
            }
        }
        DM->open(building, false);
        {
            Transaction transaction;
            CreateTables();
            transaction.commit();
        }
        DM->close();
        if (!QFile::rename(building, path))
            throw DbError(QStringLiteral("فایل پایگاه داده «%1» ساخته نشد.").arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("Cannot create the database file %1").arg(path), DbError::CannotOpen);
        status = QStringLiteral("True");
        FirstRun = true;
    } catch (const DbError &error) {
        DM->close();
        QFile::remove(building);
        status = error.reportText();
        ShowErrorReport(error.reportText());
    }
    return status;
}

QSqlDatabase AddReaderConnection(const QString &name, const QString &databaseFile)
{
    if (SqlDialect::onServer())
        return QSqlDatabase::cloneDatabase(connectionName(), name);
    QSqlDatabase db = QSqlDatabase::addDatabase(SqlDialect::driver(), name);
    db.setDatabaseName(QUrl::fromLocalFile(databaseFile).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro"));
    db.setConnectOptions(SqlDialect::readOnlyConnectOptions());
    return db;
}

void ConnectDataBase()
{
    InitAppFolders();
    DM->close();
    const DatabaseSettings settings = DatabaseSettingsFile::load();
    if (!settings.onServer()) {
        DM->open(GetConnectionString());
        return;
    }
    DM->openServer(settings);
    // An empty server database gets the tables; two stations starting at once make them once, the
    // second seeing the first one's under the write lock.
    auto hasTables = [] { return Sql::db().tables().contains(QStringLiteral("Orders"), Qt::CaseInsensitive); };
    if (hasTables())
        return;
    Transaction transaction;
    if (hasTables())
        return;
    CreateTables();
    transaction.commit();
    FirstRun = true;
    // The indexes, as every later open makes them.
    DM->openServer(settings);
}

namespace {
struct OpenStatement
{
    QPointer<QObject> owner;
    std::function<void()> finish;
};
QList<OpenStatement> &openStatements()
{
    static QList<OpenStatement> list;
    return list;
}
} // namespace

void RegisterOpenStatement(QObject *owner, std::function<void()> finish)
{
    openStatements().removeIf([](const OpenStatement &s) { return s.owner.isNull(); });
    openStatements().append({owner, std::move(finish)});
}

void FinishOpenStatements()
{
    openStatements().removeIf([](const OpenStatement &s) { return s.owner.isNull(); });
    // A copy: finishing may let a screen register or go away.
    const QList<OpenStatement> statements = openStatements();
    for (const OpenStatement &statement : statements)
        if (statement.owner && statement.finish)
            statement.finish();
}
