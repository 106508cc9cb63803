#include "reportlayout/ReportData.h"

#include "app/Sql.h"

namespace ReportData {

RowSet settingsRow()
{
    // The profile holds at most one row; the first is the one every screen shows.
    return Sql::rows(QStringLiteral("SELECT * FROM Settings LIMIT 1"));
}

ReportDataset settings()
{
    return {QStringLiteral("frxdsSettings"), settingsRow()};
}

} // namespace ReportData
