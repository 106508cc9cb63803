#include "data/SettingsStore.h"

#include "app/Access.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "app/TableRecord.h"
#include "app/AuditTrail.h"

#include "tax/TaxId.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString Table = QStringLiteral("Settings");

QString *textField(CompanyProfile &p, const QString &column)
{
    static const QList<std::pair<QString, QString CompanyProfile::*>> fields = {
        {QStringLiteral("COMP_Name"), &CompanyProfile::COMP_Name},
        {QStringLiteral("COMP_EcoNo"), &CompanyProfile::COMP_EcoNo},
        {QStringLiteral("COMP_MeliCode"), &CompanyProfile::COMP_MeliCode},
        {QStringLiteral("COMP_State"), &CompanyProfile::COMP_State},
        {QStringLiteral("COMP_City"), &CompanyProfile::COMP_City},
        {QStringLiteral("COMP_Post"), &CompanyProfile::COMP_Post},
        {QStringLiteral("COMP_TEL"), &CompanyProfile::COMP_TEL},
        {QStringLiteral("COMP_FAX"), &CompanyProfile::COMP_FAX},
        {QStringLiteral("COMP_Address"), &CompanyProfile::COMP_Address},
        {QStringLiteral("COMP_EMAIL"), &CompanyProfile::COMP_EMAIL},
        {QStringLiteral("COMP_URL"), &CompanyProfile::COMP_URL},
        {QStringLiteral("COMP_Description"), &CompanyProfile::COMP_Description},
        {QStringLiteral("COMP_Logo_FileName"), &CompanyProfile::COMP_Logo_FileName},
        {QStringLiteral("COMP_ProductListComment"), &CompanyProfile::COMP_ProductListComment},
        {QStringLiteral("COMP_MemoryID"), &CompanyProfile::COMP_MemoryID},
        {QStringLiteral("COMP_TaxAddress"), &CompanyProfile::COMP_TaxAddress},
    };
    for (const auto &field : fields)
        if (field.first == column)
            return &(p.*field.second);
    return nullptr;
}

} // namespace

const QStringList &SettingsStore::textColumns()
{
    static const QStringList columns = {
        QStringLiteral("COMP_Name"),  QStringLiteral("COMP_EcoNo"), QStringLiteral("COMP_MeliCode"),
        QStringLiteral("COMP_State"), QStringLiteral("COMP_City"),  QStringLiteral("COMP_Post"),
        QStringLiteral("COMP_TEL"),   QStringLiteral("COMP_FAX"),   QStringLiteral("COMP_Address"),
        QStringLiteral("COMP_EMAIL"), QStringLiteral("COMP_URL"),   QStringLiteral("COMP_Description"),
        QStringLiteral("COMP_MemoryID"), QStringLiteral("COMP_TaxAddress"),
    };
    return columns;
}

QVariantMap CompanyProfile::toMap() const
{
    CompanyProfile copy = *this;
    QVariantMap map;
    for (const QString &column : SettingsStore::textColumns())
        map.insert(column, *textField(copy, column));
    map.insert(QStringLiteral("COMP_Logo"), COMP_Logo.isEmpty() ? QVariant() : QVariant(COMP_Logo));
    map.insert(QStringLiteral("COMP_Logo_FileName"), COMP_Logo_FileName);
    map.insert(QStringLiteral("COMP_ProductListComment"), COMP_ProductListComment);
    return map;
}

RowSet SettingsStore::profileRow()
{
    // The profile holds at most one row; the first is the one every screen and printout shows.
    return Sql::rows(QStringLiteral("SELECT * FROM Settings LIMIT 1"));
}

CompanyProfile SettingsStore::load()
{
    CompanyProfile profile;
    const RowSet rows = profileRow();
    if (rows.isEmpty())
        return profile;
    profile.stored = true;
    for (int c = 0; c < rows.columns.size(); ++c) {
        const QString &column = rows.columns.at(c);
        const QVariant value = rows.rows.first().at(c);
        if (column.compare(QLatin1String("COMP_Logo"), Qt::CaseInsensitive) == 0)
            profile.COMP_Logo = value.toByteArray();
        else if (QString *field = textField(profile, column))
            *field = value.toString();
    }
    // A name from the database never brings a folder with it.
    profile.COMP_Logo_FileName = QFileInfo(profile.COMP_Logo_FileName).fileName();
    return profile;
}

StoreResult SettingsStore::save(const CompanyProfile &profile)
{
    // The profile heads every printout: only a manager changes it, whichever way the call came.
    if (!Access::isManager(CurrentUserRoll)) {
        StoreResult refused = StoreResult::refuse(StoreResult::NotAllowed, QString());
        refused.detail = Access::mayWrite(CurrentUserRoll) ? Access::settingsManagersOnlyMessage()
                                                           : Access::viewerMessage();
        return refused;
    }
    CompanyProfile copy = profile;
    copy.COMP_MemoryID = profile.COMP_MemoryID.trimmed().toUpper();
    copy.COMP_TaxAddress = profile.COMP_TaxAddress.trimmed();
    if (!copy.COMP_MemoryID.isEmpty() && !TaxId::isMemoryId(copy.COMP_MemoryID)) {
        StoreResult refused = StoreResult::refuse(StoreResult::OutOfRange, QStringLiteral("COMP_MemoryID"));
        refused.detail = QStringLiteral("شش حرف یا رقم انگلیسی");
        return refused;
    }
    const QUrl address(copy.COMP_TaxAddress);
    if (!copy.COMP_TaxAddress.isEmpty() &&
        (!address.isValid() || address.host().isEmpty() ||
         (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))) {
        StoreResult refused = StoreResult::refuse(StoreResult::OutOfRange, QStringLiteral("COMP_TaxAddress"));
        refused.detail = QStringLiteral("نشانی وبی مانند https://tp.tax.gov.ir/requestsmanager/api/v2");
        return refused;
    }
    const bool hasLogo = !profile.COMP_Logo.isEmpty() && !profile.COMP_Logo_FileName.isEmpty();
    QList<TableRecord::Field> fields;
    for (const QString &column : textColumns())
        fields << TableRecord::Field{column, *textField(copy, column)};
    fields << TableRecord::Field{QStringLiteral("COMP_Logo_FileName"),
                                 hasLogo ? QFileInfo(profile.COMP_Logo_FileName).fileName() : QString()};
    QVariantList values;
    const StoreResult checked = TableRecord::toValues(Table, fields, &values);
    if (!checked.ok())
        return checked;
    QStringList columns;
    for (const TableRecord::Field &field : std::as_const(fields))
        columns << field.first;
    if (!hasLogo)
        values.last() = QVariant();
    columns << QStringLiteral("COMP_Logo");
    values << (hasLogo ? QVariant(profile.COMP_Logo) : QVariant(QMetaType(QMetaType::QByteArray)));

    Transaction transaction;
    AuditTrail::Change change(Table, QString(), {{Table, QStringLiteral("1 = 1"), {}}});
    Sql::exec(QStringLiteral("DELETE FROM Settings"));
    TableRecord::insert(Table, columns, values);
    change.record();
    transaction.commit();
    return StoreResult::done();
}
