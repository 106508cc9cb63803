#include "BenchHarness.h"

#include "app/Sql.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <unistd.h>

namespace Bench {

namespace {
QList<Entry> &entries()
{
    static QList<Entry> all;
    return all;
}
} // namespace

Register::Register(int rank, const char *group, Provider provider)
{
    entries().append({rank, QString::fromLatin1(group), std::move(provider)});
}

QList<Entry> registered()
{
    QList<Entry> sorted = entries();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry &a, const Entry &b) { return a.rank < b.rank; });
    return sorted;
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

qint64 qtLoop(const QString &sql, const QVariantList &values, qint64 limit)
{
    QSqlQuery query(Sql::db());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    query.exec();
    const int columns = query.record().count();
    qint64 rows = 0;
    while ((limit < 0 || rows < limit) && query.next()) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            query.value(c);
    }
    return rows;
}

} // namespace Bench
