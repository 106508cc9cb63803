#include "reportlayout/ReportData.h"

#include "data/SettingsStore.h"
#include "util/PhoneText.h"

namespace ReportData {

RowSet settingsRow()
{
    return SettingsStore::profileRow();
}

ReportDataset settings()
{
    RowSet row = settingsRow();
    // The printouts' "telephone - fax" as one text: the numbers the profile has, no hanging dash.
    row.addColumn(QStringLiteral("COMP_Phones"), [&row](int r) {
        return PhoneText::join({row.value(r, QStringLiteral("COMP_TEL")).toString(),
                                row.value(r, QStringLiteral("COMP_FAX")).toString()});
    });
    return {QStringLiteral("frxdsSettings"), row};
}

} // namespace ReportData
