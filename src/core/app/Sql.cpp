#include "app/Sql.h"

#include "app/DbError.h"
#include "app/Schema.h"
#include "app/SqlDialect.h"
#include "app/StationNews.h"
#include "util/ValueRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>

namespace Sql {

namespace {

Connection &connection()
{
    static Connection current;
    return current;
}

int &busyLimit()
{
    static int limit = 10000;
    return limit;
}

std::function<void(bool)> &waitHook()
{
    static std::function<void(bool)> hook;
    return hook;
}

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("Database error") : text;
}

// A short pause in which the window keeps painting and timers run; what the user types or clicks
// waits until the statement has gone through.
void waitAMoment(int milliseconds = 50)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(milliseconds);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Marks the wait for the hook (a busy cursor) for as long as it lasts.
class Waiting
{
public:
    ~Waiting()
    {
        if (m_on && waitHook())
            waitHook()(false);
    }
    void begin()
    {
        if (m_on)
            return;
        m_on = true;
        m_elapsed.start();
        if (waitHook())
            waitHook()(true);
    }
    bool expired() const { return m_on && m_elapsed.elapsed() >= busyLimit(); }

private:
    bool m_on = false;
    QElapsedTimer m_elapsed;
};

bool isWrite(const QString &sql)
{
    if (sql == SqlDialect::beginWrite())
        return true;
    for (const char *start : {"INSERT", "UPDATE", "DELETE", "REPLACE", "BEGIN IMMEDIATE"})
        if (sql.startsWith(QLatin1String(start), Qt::CaseInsensitive))
            return true;
    return false;
}

// Every column of the schema under its own spelling, by its lower-case name.
const QHash<QString, QString> &schemaSpelling()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> all;
        for (const QList<Schema::Table> *tables : {&Schema::tables(), &Schema::addedTables()})
            for (const Schema::Table &table : *tables)
                for (const Schema::Column &column : table.columns)
                    all.insert(column.name.toLower(), column.name);
        for (const Schema::AddedColumn &added : Schema::addedColumns())
            all.insert(added.column.name.toLower(), added.column.name);
        return all;
    }();
    return names;
}

int depthOf();

// The channels of the changes the open transaction made, told to the other stations when it commits.
QSet<QString> &untold()
{
    static QSet<QString> channels;
    return channels;
}

void tellOtherStations()
{
    const QSet<QString> channels = std::exchange(untold(), {});
    for (const QString &channel : channels)
        exec(StationNews::tellStatement(), {channel});
}

} // namespace

void setConnection(Connection handed)
{
    connection() = std::move(handed);
}

QSqlDatabase db()
{
    return QSqlDatabase::database(connection().name, false);
}

void setBusyLimit(int milliseconds)
{
    busyLimit() = milliseconds;
}

void setWaitHook(std::function<void(bool waiting)> hook)
{
    waitHook() = std::move(hook);
}

DbError engineError(const QSqlError &error)
{
    const Connection &c = connection();
    return DbError::fromEngine(errorText(error), error.nativeErrorCode(), c.file ? c.file() : QString());
}

void execKept(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    QSqlDatabase database = db();
    if (!database.isOpen())
        throw DbError(QStringLiteral("اتصال به پایگاه داده برقرار نیست."),
                      QStringLiteral("The database connection is not open."), DbError::CannotOpen);
    // A write waits for the check of the file opened at start and never goes to a file that another
    // station has replaced; inside a transaction that was settled when it began.
    if (connection().beforeWrite && depthOf() == 0 && isWrite(sql))
        connection().beforeWrite();
    Waiting waiting;
    for (;;) {
        bool ok = true;
        if (values.isEmpty()) {
            // Run as it is: the server prepares no transaction control or settings.
            query = QSqlQuery(database);
            query.setForwardOnly(true);
            ok = query.exec(sql);
        } else if (query.lastQuery() != sql || query.driver() != database.driver()) {
            query = QSqlQuery(database);
            query.setForwardOnly(true);
            ok = query.prepare(sql);
        }
        if (ok && !values.isEmpty()) {
            for (int i = 0; i < values.size(); ++i)
                query.bindValue(i, values.at(i));
            ok = query.exec();
        }
        if (ok) {
            if (SqlDialect::onServer() && isWrite(sql)) {
                const QString channel = StationNews::channelOf(sql);
                if (!channel.isEmpty())
                    untold().insert(channel);
                if (depthOf() == 0)
                    tellOtherStations();
            }
            return;
        }
        DbError error = engineError(query.lastError());
        query = QSqlQuery(); // prepared afresh next time
        // On the server a failed statement ends the transaction's work: only the unit as a whole could
        // run again, and inside one the write lock is held, so a wait there is another station's single
        // statement that the server waited out already.
        if (error.kind() != DbError::Locked || waiting.expired() || (SqlDialect::onServer() && depthOf() > 0))
            throw error;
        waiting.begin();
        waitAMoment();
    }
}

QSqlQuery exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query;
    execKept(query, sql, values);
    return query;
}

QSqlQuery execOn(const QString &connection, const QString &sql, const QVariantList &values)
{
    if (connection.isEmpty())
        return exec(sql, values);
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    for (int i = 0; ok && i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!ok || !query.exec())
        throw engineError(query.lastError());
    return query;
}

void checkRowsRead(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        throw engineError(query.lastError());
}

QVariant scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    if (query.next())
        return query.value(0);
    checkRowsRead(query);
    return QVariant();
}

QStringList columnNames(const QSqlRecord &record, const QString &sql)
{
    QStringList names;
    for (int c = 0; c < record.count(); ++c) {
        const QString name = record.fieldName(c);
        if (sql.contains(name)) {
            names << name;
            continue;
        }
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                      QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = word.match(sql);
        names << (match.hasMatch() ? match.captured() : schemaSpelling().value(name.toLower(), name));
    }
    return names;
}

RowSet rows(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    RowSet result;
    const QSqlRecord record = query.record();
    const int count = record.count();
    result.columns = columnNames(record, sql);
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int c = 0; c < count; ++c)
            row << query.value(c);
        result.rows << row;
    }
    checkRowsRead(query);
    return result;
}

qint64 nextNumber(const QString &table, const QString &keyColumn, const QString &where,
                  const QVariantList &values)
{
    const QString sql = SqlDialect::largestKey(table, keyColumn, where);
    qint64 next = 1;
    const StoreResult result = ValueRules::next(keyColumn, scalar(sql, values), &next);
    if (!result.ok())
        throw DbError(storeWarningText(result, keyColumn));
    return next;
}

namespace {
int depth = 0;      // open guards on the shared connection
bool failed = false; // an inner guard closed without commit
int depthOf() { return depth; }
} // namespace

bool inTransaction()
{
    return depth > 0;
}

void rollbackIfOpen()
{
    QSqlDatabase database = db();
    if (!database.isOpen())
        return;
    untold().clear();
    QSqlQuery query(database);
    // Fails harmlessly with "no transaction is active" when SQLite already rolled back by itself.
    query.exec(QStringLiteral("ROLLBACK"));
}

void beginWrite()
{
    exec(SqlDialect::beginWrite());
    const QString lock = SqlDialect::tryWriteLock();
    if (lock.isEmpty())
        return;
    try {
        Waiting waiting;
        // The server's lock is held for a few milliseconds per save: ask often.
        while (!scalar(lock).toBool()) {
            if (waiting.expired())
                throw DbError::fromEngine(QStringLiteral("lock not available"), QStringLiteral("55P03"),
                                          connection().file ? connection().file() : QString());
            waiting.begin();
            waitAMoment(5);
        }
    } catch (...) {
        rollbackIfOpen();
        throw;
    }
}

} // namespace Sql

Transaction::Transaction()
{
    if (Sql::depth == 0) {
        Sql::beginWrite();
        Sql::failed = false;
    }
    ++Sql::depth;
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    if (--Sql::depth > 0) {
        Sql::failed = true;
        return;
    }
    Sql::failed = false;
    Sql::rollbackIfOpen();
}

bool Transaction::commit()
{
    if (!m_open)
        return false;
    m_open = false;
    if (--Sql::depth > 0)
        return !Sql::failed;
    if (Sql::failed) {
        Sql::failed = false;
        Sql::rollbackIfOpen();
        return false;
    }
    try {
        // Delivered by the server only when the commit succeeds.
        Sql::tellOtherStations();
        Sql::exec(QStringLiteral("COMMIT"));
    } catch (...) {
        Sql::rollbackIfOpen();
        throw;
    }
    return true;
}
