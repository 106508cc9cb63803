#pragma once

#include "reportlayout/ReportLayout.h"
#include "widgets/grid/ListExport.h"

#include <memory>

// Any list as a printout: the company's heading, the list's title, period and filter, a framed
// column per shown column of its grid (widths in the grid's proportions; landscape for a wide list),
// the running line number, and the totals of the summed columns. Made from the grid, not a template
// file, so it follows whatever columns the list has.
namespace ListReport {

inline const QString PageName = QStringLiteral("pgList");

std::shared_ptr<ReportTemplate> listTemplate(const ListExport::Table &table);

// The request that goes with it: frxdsReport the rows (as given), frxdsSettings the profile.
ReportRequest request(const ListExport::Table &table, ReportDataset rows);

} // namespace ListReport
