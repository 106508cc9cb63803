#include "data/AuditStore.h"

#include "app/Access.h"
#include "app/AuditTrail.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "app/SqlDialect.h"
#include "data/PeriodCondition.h"
#include "util/BidiText.h"
#include "util/NumberText.h"

#include <QJsonDocument>

namespace AuditStore {

namespace {

const QString Table = QStringLiteral("AuditTrail");

QStringList distinctTexts(const QString &column)
{
    QStringList texts;
    QSqlQuery query = Sql::exec(QStringLiteral("SELECT DISTINCT %1 FROM AuditTrail ORDER BY %1").arg(column));
    while (query.next())
        texts << NumberText::fromValue(query.value(0));
    Sql::checkRowsRead(query);
    return texts;
}

QJsonObject objectOf(const QVariant &value)
{
    return QJsonDocument::fromJson(NumberText::fromValue(value).toUtf8()).object();
}

} // namespace

const QStringList &listColumns()
{
    static const QStringList columns = {
        QStringLiteral("AUD_ID"),    QStringLiteral("AUD_Date"), QStringLiteral("AUD_Time"),
        QStringLiteral("AUD_User"),  QStringLiteral("AUD_Station"), QStringLiteral("AUD_Table"),
        QStringLiteral("AUD_Key"),   QStringLiteral("AUD_Action"), QStringLiteral("AUD_Old"),
        QStringLiteral("AUD_New"),
    };
    return columns;
}

QueryCursor openList(const PeriodFilter::Period &period, const Filter &filter)
{
    const PeriodCondition::Condition condition =
        PeriodCondition::of(period, QStringLiteral("AUD_Date"), QStringLiteral("AUD_Key"));
    QStringList where;
    if (!condition.where.isEmpty())
        where << QueryCursor::conditionOf(condition.where);
    QVariantList values = condition.values;
    // Only a manager reads the trail; anyone else gets an empty list.
    if (!Access::isManager(CurrentUserRoll))
        where << QStringLiteral("0 = 1");
    if (!filter.user.isEmpty()) {
        where << QStringLiteral("AUD_User = ?");
        values << filter.user;
    }
    if (!filter.table.isEmpty()) {
        where << QStringLiteral("AUD_Table = ?");
        values << filter.table;
    }
    if (!filter.text.trimmed().isEmpty()) {
        where << SqlDialect::findText(QStringLiteral("coalesce(AUD_Key, '')") + SqlDialect::fieldSeparator() +
                                      QStringLiteral("coalesce(AUD_Old, '')") + SqlDialect::fieldSeparator() +
                                      QStringLiteral("coalesce(AUD_New, '')"));
        values << filter.text.trimmed();
    }
    QueryCursor::Statement statement;
    statement.columns = listColumns().join(QStringLiteral(", "));
    statement.from = QStringLiteral(" FROM AuditTrail");
    statement.where = where.join(QStringLiteral(" AND "));
    statement.values = values;
    statement.keys = {QStringLiteral("AUD_ID"), SqlDialect::rowKey(Table)};
    statement.descending = true;
    for (const QString &column : listColumns())
        statement.findTexts.insert(column, column == QLatin1String("AUD_ID") ? SqlDialect::wholeNumberText(column)
                                                                             : column);
    // The values are JSON, Latin keys first: each reads left to right inside the right-to-left list.
    const int oldColumn = int(listColumns().indexOf(QStringLiteral("AUD_Old")));
    return QueryCursor(std::move(statement), listColumns(), [oldColumn](const QSqlQuery &query) {
        QVariantList row;
        for (int i = 0; i < int(listColumns().size()); ++i)
            row << (i >= oldColumn ? QVariant(BidiText::isolate(NumberText::fromValue(query.value(i)))) : query.value(i));
        return row;
    });
}

QStringList users()
{
    return distinctTexts(QStringLiteral("AUD_User"));
}

QStringList tables()
{
    return distinctTexts(QStringLiteral("AUD_Table"));
}

QList<Version> history(const QString &table, const QString &key)
{
    QList<Version> versions;
    if (!Access::isManager(CurrentUserRoll))
        return versions;
    QSqlQuery query = Sql::exec(
        QStringLiteral("SELECT AUD_ID, AUD_Date, AUD_Time, AUD_User, AUD_Station, AUD_Action, AUD_Old, AUD_New "
                       "FROM AuditTrail WHERE AUD_Table = ? AND AUD_Key = ? ORDER BY AUD_ID"),
        {table, key});
    QJsonObject record;
    while (query.next()) {
        Version version;
        version.id = static_cast<qint64>(query.value(0).toDouble());
        version.date = NumberText::fromValue(query.value(1));
        version.time = NumberText::fromValue(query.value(2));
        version.user = NumberText::fromValue(query.value(3));
        version.station = NumberText::fromValue(query.value(4));
        version.action = NumberText::fromValue(query.value(5));
        const QJsonObject before = objectOf(query.value(6));
        const QJsonObject after = objectOf(query.value(7));
        // A record written before the trail began: its old values are the first version shown.
        if (versions.isEmpty() && version.action != AuditTrail::insertAction() && !before.isEmpty()) {
            Version earlier;
            earlier.action = QStringLiteral("پیش از آن");
            earlier.record = before;
            record = before;
            versions << earlier;
        }
        // A field only in the old values is gone after the write (an invoice's last line removed).
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (!after.contains(it.key()))
                record.remove(it.key());
            version.changed << it.key();
        }
        for (auto it = after.begin(); it != after.end(); ++it) {
            record.insert(it.key(), it.value());
            if (!version.changed.contains(it.key()))
                version.changed << it.key();
        }
        version.record = record;
        versions << version;
    }
    Sql::checkRowsRead(query);
    return versions;
}

} // namespace AuditStore
