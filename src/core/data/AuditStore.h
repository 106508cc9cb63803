#pragma once

#include "app/QueryCursor.h"
#include "util/PeriodFilter.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The audit trail as the manager reads it: the list with its filters and one record's history.
// Only AuditTrail writes the trail; nothing here changes it.
namespace AuditStore {

// The list's other filters; an empty one does not filter.
struct Filter
{
    QString user;
    QString table;
    QString text; // found in the record's key or in its old or new values
};

const QStringList &listColumns();
// The trail's rows of the period (by their Solar Hijri date), newest first, a page at a time. Only a
// manager reads the trail: for any other role the list and the history are empty.
QueryCursor openList(const PeriodFilter::Period &period, const Filter &filter);

// The users and tables the trail names, for the filters' drop-downs.
QStringList users();
QStringList tables();

// One version of a record: the row of the trail that made it and the record as it stood after it
// (empty after a delete).
struct Version
{
    qint64 id = 0;
    QString date;
    QString time;
    QString user;
    QString station;
    QString action;
    QJsonObject record;
    QStringList changed; // the fields this write changed
};
// Every version of a record, oldest first; a record written before the trail began starts with its
// values as the trail's first row found them.
QList<Version> history(const QString &table, const QString &key);

} // namespace AuditStore
