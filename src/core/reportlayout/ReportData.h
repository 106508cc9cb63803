#pragma once

#include "app/RowSet.h"

#include <QList>
#include <QString>

#include <functional>

// One named dataset handed to a report: every column under its own name. A long list can come as
// its first rows and a source of the rest, which the layout reads as it gets to them, so the first
// page is out before the last row is read.
struct ReportDataset
{
    using More = std::function<QList<QVariantList>(int maxRows)>; // fewer than asked at the end

    QString name;
    RowSet rows;
    More more;
    int expectedRows = -1; // the whole length, for progress, when rows come from `more`
};

namespace ReportData {

// The company profile row for "frxdsSettings" (all columns; no row on a fresh database).
RowSet settingsRow();

// The profile as the dataset every printout takes.
ReportDataset settings();

} // namespace ReportData
