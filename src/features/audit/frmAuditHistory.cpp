#include "audit/frmAuditHistory.h"

#include "util/BidiText.h"
#include "util/NumberText.h"
#include "widgets/grid/DataGrid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>

namespace {

QString valueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return NumberText::fromDouble(value.toDouble());
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return QString();
}

QString versionField(int index)
{
    return QStringLiteral("V%1").arg(index);
}

} // namespace

RowSet TfrmAuditHistory::versionRows(const QList<AuditStore::Version> &versions)
{
    QStringList fields;
    for (const AuditStore::Version &version : versions)
        for (const QString &field : version.record.keys() + version.changed)
            if (!fields.contains(field))
                fields << field;
    RowSet rows;
    rows.columns << QStringLiteral("Field");
    for (int i = 0; i < versions.size(); ++i)
        rows.columns << versionField(i);
    for (const QString &field : std::as_const(fields)) {
        QVariantList row{field};
        for (const AuditStore::Version &version : versions) {
            const QString text = valueText(version.record.value(field));
            const QString shown = BidiText::isolate(text);
            row << (version.changed.contains(field) ? QStringLiteral("* ") + shown : shown);
        }
        rows.rows << row;
    }
    return rows;
}

TfrmAuditHistory::TfrmAuditHistory(const QString &table, const QString &key, QWidget *parent)
    : FramelessDialog(parent)
{
    setObjectName(QStringLiteral("frmAuditHistory"));
    setCaption(QStringLiteral("تاریخچه %1 « %2 »").arg(BidiText::isolate(table), BidiText::isolate(key)));
    setClientSize(1100, 600);
    const QList<AuditStore::Version> versions = AuditStore::history(table, key);
    GridColumns columns = {{QStringLiteral("ستون"), QStringLiteral("Field"), 150}};
    for (int i = 0; i < versions.size(); ++i) {
        const AuditStore::Version &v = versions.at(i);
        columns << GridColumn{QStringLiteral("%1 %2 %3 (%4)").arg(v.date, v.time.left(5), v.user, v.action),
                              versionField(i), 230};
    }
    sgAuditHistory = new DataGrid(body());
    sgAuditHistory->setObjectName(QStringLiteral("sgAuditHistory"));
    sgAuditHistory->setColumns(columns);
    sgAuditHistory->setRows(versionRows(versions));
    auto *layout = new QVBoxLayout(body());
    layout->addWidget(sgAuditHistory);
}
