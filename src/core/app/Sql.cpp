#include "app/Sql.h"

#include "app/DbError.h"
#include "app/SqlDialect.h"
#include "util/ValueRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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
void waitAMoment()
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(50);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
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
    for (const char *start : {"INSERT", "UPDATE", "DELETE", "REPLACE", "BEGIN IMMEDIATE"})
        if (sql.startsWith(QLatin1String(start), Qt::CaseInsensitive))
            return true;
    return false;
}

int depthOf();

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
        if (query.lastQuery() != sql || query.driver() != database.driver()) {
            query = QSqlQuery(database);
            query.setForwardOnly(true);
            ok = query.prepare(sql);
        }
        if (ok) {
            for (int i = 0; i < values.size(); ++i)
                query.bindValue(i, values.at(i));
            ok = query.exec();
        }
        if (ok)
            return;
        DbError error = engineError(query.lastError());
        query = QSqlQuery(); // prepared afresh next time
        if (error.kind() != DbError::Locked || waiting.expired())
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

RowSet rows(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    RowSet result;
    const QSqlRecord record = query.record();
    const int count = record.count();
    for (int c = 0; c < count; ++c)
        result.columns << record.fieldName(c);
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
    QSqlQuery query(database);
    // Fails harmlessly with "no transaction is active" when SQLite already rolled back by itself.
    query.exec(QStringLiteral("ROLLBACK"));
}

} // namespace Sql

Transaction::Transaction()
{
    if (Sql::depth == 0) {
        Sql::exec(SqlDialect::beginWrite());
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
        Sql::exec(QStringLiteral("COMMIT"));
    } catch (...) {
        Sql::rollbackIfOpen();
        throw;
    }
    return true;
}
