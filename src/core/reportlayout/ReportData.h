#pragma once

#include "app/RowSet.h"

#include <QList>
#include <QString>

// One named dataset handed to a report: every column under its own name.
struct ReportDataset
{
    QString name;
    RowSet rows;
};

namespace ReportData {

// The company profile row for "frxdsSettings" (all columns; no row on a fresh database).
RowSet settingsRow();

// The profile as the dataset every printout takes.
ReportDataset settings();

} // namespace ReportData
