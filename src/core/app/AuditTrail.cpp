#include "app/AuditTrail.h"

#include "app/HandOver.h"
#include "app/Schema.h"
#include "app/Sql.h"
#include "app/TableRecord.h"
#include "util/Clock.h"
#include "util/HijriDate.h"
#include "util/NumberText.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSqlRecord>
#include <QSysInfo>
#include <cmath>

namespace AuditTrail {

namespace {

const QString Table = QStringLiteral("AuditTrail");
const QStringList Columns = Schema::columnNames(Table);

bool recording = true;

// Columns whose values never reach the trail; a change of them shows as passwordChanged().
bool isSecret(const QString &column)
{
    return column.compare(QLatin1String("USER_Password"), Qt::CaseInsensitive) == 0;
}

QString digest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QJsonValue jsonValue(const QString &column, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QJsonValue(QJsonValue::Null);
    if (isSecret(column)) // compared in memory only, by its digest
        return digest(value.toString().toUtf8());
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        // A picture: its size and a short digest show that it changed, not its bytes.
        const QByteArray bytes = value.toByteArray();
        QLocale numbers = QLocale::c();
        numbers.setNumberOptions(QLocale::DefaultNumberOptions);
        return QStringLiteral("تصویر %1 بایت (%2)").arg(numbers.toString(bytes.size()), digest(bytes).left(8));
    }
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15)
            return QJsonValue(static_cast<qint64>(number));
        return QJsonValue(number);
    }
    default:
        return value.toString();
    }
}

QJsonObject rowObject(const QSqlQuery &query, const QStringList &names)
{
    QJsonObject row;
    for (int i = 0; i < names.size(); ++i)
        row.insert(names.at(i), jsonValue(names.at(i), query.value(i)));
    return row;
}

// A statement's column names, worked out once per statement: a save reads its record twice.
const QStringList &columnNamesOf(const QSqlRecord &record, const QString &sql)
{
    static QHash<QString, QStringList> known;
    auto it = known.find(sql);
    if (it == known.end() || it->size() != record.count())
        it = known.insert(sql, Sql::columnNames(record, sql));
    return *it;
}

// The record as it stands: the columns of its row, and each part of lines as one field.
QJsonObject snapshot(const QList<Part> &parts)
{
    QJsonObject record;
    for (const Part &part : parts) {
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(part.table, part.where);
        QSqlQuery query = Sql::exec(sql, part.values);
        const QStringList &names = columnNamesOf(query.record(), sql);
        QJsonArray lines;
        while (query.next()) {
            if (!part.lines) {
                const QJsonObject row = rowObject(query, names);
                for (auto it = row.begin(); it != row.end(); ++it)
                    record.insert(it.key(), it.value());
                break;
            }
            lines.append(rowObject(query, names));
        }
        Sql::checkRowsRead(query);
        if (!lines.isEmpty())
            record.insert(part.table, lines);
    }
    return record;
}

QString jsonText(const QJsonObject &object)
{
    return object.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void append(const QString &table, const QString &key, const QString &action, const QString &oldValues,
            const QString &newValues)
{
    const RowSet last = Sql::rows(QStringLiteral("SELECT AUD_ID, AUD_Hash FROM AuditTrail ORDER BY AUD_ID DESC LIMIT 1"));
    qint64 id = 1;
    QByteArray previous;
    if (!last.isEmpty()) {
        id = static_cast<qint64>(last.rows.first().at(0).toDouble()) + 1;
        previous = last.rows.first().at(1).toString().toLatin1();
    }
    const QDateTime now = Clock::now();
    const QStringList fields = {
        QString::number(id),
        THijriDate::DateText(now.date()),
        now.time().toString(QStringLiteral("HH:mm:ss")),
        CurrentUserID.left(50),
        QSysInfo::machineHostName().left(255),
        table.left(30),
        key.left(255),
        action.left(30),
        oldValues,
        newValues,
    };
    QVariantList values;
    values << double(id);
    for (int i = 1; i < fields.size(); ++i)
        values << fields.at(i);
    values << QString::fromLatin1(rowHash(previous, fields));
    TableRecord::insert(Table, Columns, values);
}

} // namespace

QString passwordChanged()
{
    return QStringLiteral("گذرواژه تغییر کرد");
}

QString insertAction()
{
    return QStringLiteral("افزودن");
}

QString updateAction()
{
    return QStringLiteral("ویرایش");
}

QString deleteAction()
{
    return QStringLiteral("حذف");
}

Change::Change(const QString &table, const QString &key, const QList<Part> &parts)
    : m_table(table), m_key(key), m_parts(parts)
{
    if (recording)
        m_before = snapshot(m_parts);
}

void Change::record()
{
    if (!recording)
        return;
    const QJsonObject after = snapshot(m_parts);
    QJsonObject oldValues;
    QJsonObject newValues;
    QStringList keys = m_before.keys() + after.keys();
    keys.removeDuplicates();
    for (const QString &column : std::as_const(keys)) {
        if (m_before.value(column) == after.value(column))
            continue;
        if (isSecret(column)) {
            if (after.contains(column))
                newValues.insert(column, passwordChanged());
            continue;
        }
        if (m_before.contains(column))
            oldValues.insert(column, m_before.value(column));
        if (after.contains(column))
            newValues.insert(column, after.value(column));
    }
    const QString action = m_before.isEmpty() && !after.isEmpty() ? insertAction() : after.isEmpty() ? deleteAction() : updateAction();
    append(m_table, m_key, action, jsonText(oldValues), jsonText(newValues));
}

void note(const QString &table, const QString &key, const QString &action, const QJsonObject &details)
{
    if (!recording)
        return;
    Transaction transaction;
    append(table, key, action, QString(), jsonText(details));
    transaction.commit();
}

QByteArray rowHash(const QByteArray &previous, const QStringList &fields)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(previous);
    for (const QString &field : fields) {
        hash.addData(QByteArrayView("\x1f", 1));
        hash.addData(field.toUtf8());
    }
    return hash.result().toHex();
}

Check verify()
{
    Check check;
    QSqlQuery query = Sql::exec(QStringLiteral("SELECT %1 FROM AuditTrail ORDER BY AUD_ID").arg(Columns.join(QStringLiteral(", "))));
    QByteArray previous;
    qint64 expected = 1;
    while (query.next()) {
        const qint64 id = static_cast<qint64>(query.value(0).toDouble());
        if (id != expected) {
            check.whole = false;
            check.brokenAt = id;
            check.reason = id > expected
                               ? QStringLiteral("ردیف %1 تا %2 از رد ممیزی پاک شده است.").arg(expected).arg(id - 1)
                               : QStringLiteral("ردیف %1 از رد ممیزی دو بار آمده است.").arg(id);
            return check;
        }
        QStringList fields{QString::number(id)};
        for (int i = 1; i < Columns.size() - 1; ++i)
            fields << NumberText::fromValue(query.value(i));
        const QByteArray stored = query.value(Columns.size() - 1).toString().toLatin1();
        if (rowHash(previous, fields) != stored) {
            check.whole = false;
            check.brokenAt = id;
            check.reason = QStringLiteral("ردیف %1 از رد ممیزی پس از ثبت تغییر کرده است.").arg(id);
            return check;
        }
        previous = stored;
        ++expected;
        ++check.rows;
    }
    Sql::checkRowsRead(query);
    return check;
}

void setRecording(bool on)
{
    recording = on;
}

} // namespace AuditTrail
