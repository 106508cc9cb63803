#include "app/Sql.h"

#include "app/DataModule.h"
#include "app/DbError.h"

#include <QSqlError>
#include <QSqlRecord>

namespace Sql {

QSqlDatabase db()
{
    return QSqlDatabase::database(QLatin1String(TDM::ConnectionName), false);
}

static QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("Database error") : text;
}

QSqlQuery exec(const QString &sql, const QVariantList &values)
{
    QSqlDatabase database = db();
    if (!database.isOpen())
        throw DbError(QStringLiteral("The database connection is not open."));
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(errorText(query.lastError()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(errorText(query.lastError()));
    return query;
}

QVariant scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    return query.next() ? query.value(0) : QVariant();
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
    return result;
}

qint64 nextNumber(const QString &table, const QString &keyColumn, const QString &where,
                  const QVariantList &values)
{
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    const QVariant largest = scalar(sql, values);
    if (largest.isNull())
        return 1;
    bool ok = false;
    const double value = largest.toDouble(&ok);
    return ok ? static_cast<qint64>(value) + 1 : 1;
}

namespace {
int depth = 0;      // open guards on the shared connection
bool failed = false; // an inner guard closed without commit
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
        Sql::exec(QStringLiteral("BEGIN IMMEDIATE"));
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
