#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The audit trail: every write of a record leaves one row in AuditTrail, inside the write's own
// transaction, with when, who, which station, the record and the old and new values of the columns
// that changed. A failed write leaves no row (it rolls back with the write) and a row that cannot be
// written fails the write. The program only ever appends rows; each row's hash covers the row and the
// hash of the row before it, so a row removed or changed by other means breaks the chain.
namespace AuditTrail {

// Where a record's rows are read: one table under a condition (values bound). A part of lines (an
// invoice's articles, a document's rows) shows as one field holding all its rows.
struct Part
{
    QString table;
    QString where;
    QVariantList values;
    bool lines = false;
};

// One write of one record. Made inside the write's transaction before anything changes (it reads
// the record as it was); record() after the write reads it again and appends the row. Without
// record() (a refusal, an exception) nothing is written.
class Change
{
public:
    Change(const QString &table, const QString &key, const QList<Part> &parts);

    // The record's key when the write gave it (a new number) or changed it.
    void setKey(const QString &key) { m_key = key; }
    // Throws DbError when the row cannot be written: the write must fail with it.
    void record();

private:
    QString m_table;
    QString m_key;
    QList<Part> m_parts;
    QJsonObject m_before;
};

// What is shown for a password column, never its value or hash.
QString passwordChanged();

// Appends one row of an event that is no record's write (a backup, a restore), in a transaction of
// its own unless one is open.
void note(const QString &table, const QString &key, const QString &action, const QJsonObject &details);

// The actions as the trail shows them.
QString insertAction();
QString updateAction();
QString deleteAction();

// The hash of one row: its fields in the order of the table and the hash of the row before ("" for
// the first).
QByteArray rowHash(const QByteArray &previous, const QStringList &fields);

// The result of checking the chain: whole, or the number of the first row where it breaks and why.
struct Check
{
    bool whole = true;
    qint64 rows = 0;     // rows checked
    qint64 brokenAt = 0; // AUD_ID of the first row that does not follow from the one before
    QString reason;      // in Persian, for the manager
};
Check verify();

// Whether writes append rows. Off only for measuring what the trail costs (bench).
void setRecording(bool on);

} // namespace AuditTrail
