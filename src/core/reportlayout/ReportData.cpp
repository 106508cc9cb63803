#include "reportlayout/ReportData.h"

#include "data/SettingsStore.h"

namespace ReportData {

RowSet settingsRow()
{
    return SettingsStore::profileRow();
}

ReportDataset settings()
{
    return {QStringLiteral("frxdsSettings"), settingsRow()};
}

} // namespace ReportData
