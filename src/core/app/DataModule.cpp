#include "app/DataModule.h"

#include "app/AppFolders.h"
#include "app/DbError.h"
#include "app/ErrorReport.h"
#include "app/Schema.h"
#include "app/Sql.h"

#include <QDir>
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
        const QSqlRecord record = db.record(index.table);
        bool columnsPresent = true;
        for (const QString &column : index.columns)
            columnsPresent = columnsPresent && record.indexOf(column) >= 0;
        if (!columnsPresent)
            continue;
        QSqlQuery query(db);
        query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                       .arg(index.name, index.table,
                            index.expression.isEmpty() ? index.columns.join(QStringLiteral(", ")) : index.expression));
    }
}

} // namespace

TDM::TDM(QObject *parent) : QObject(parent)
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
}

TDM::~TDM()
{
    close();
    // The connection must be released after every QSqlDatabase copy is gone.
    QSqlDatabase::removeDatabase(connectionName());
}

void TDM::open(const QString &databaseFile)
{
    close();
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    // mode=rw: SQLite must not quietly create an empty file in place of a missing database.
    db.setDatabaseName(QUrl::fromLocalFile(databaseFile).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    // A short engine wait: longer waits for another station happen in Sql::exec, where the window
    // keeps painting.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=50"));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        throw DbError::fromEngine(engineText(error), error.nativeErrorCode(), databaseFile);
    }
    // Every committed change reaches the file before the call returns; the journal stays the
    // default rollback journal so the one file is always the whole database.
    try {
        Sql::exec(QStringLiteral("PRAGMA synchronous = FULL"));
        // SQLite opens lazily: a file that is no database shows only at the first read.
        Sql::exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    } catch (const DbError &) {
        close();
        throw;
    }
    createIndexes();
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
    const QString name = QSqlDatabase::database(connectionName(), false).databaseName();
    return QUrl(name.section(QLatin1Char('?'), 0, 0)).toLocalFile();
}

QString GetConnectionString()
{
    InitAppFolders();
    const QString path = DataBasePath + DataBaseName + QStringLiteral(".accdb");
    if (!QFileInfo::exists(path))
        CreateDataBase(path);
    return path;
}

bool CreateTables()
{
    for (const Schema::Table &table : Schema::tables())
        Sql::exec(Schema::createStatement(table));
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
        DM->open(building);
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

void ConnectDataBase()
{
    InitAppFolders();
    DM->close();
    DM->open(GetConnectionString());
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
