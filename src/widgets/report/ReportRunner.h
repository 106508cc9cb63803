#pragma once

#include "reportlayout/ReportLayout.h"

#include <optional>

class QWidget;

// Runs a print from a screen: reads the template, lays the report out and shows the preview. A
// missing or faulty template is reported in a message box naming the file and what is missing.
namespace ReportRunner {

// The whole laid-out report (with a progress window that can cancel a long list while the program
// keeps painting); nullopt after a reported error or when the user cancelled.
std::optional<ReportDocument> prepare(QWidget *parent, const ReportRequest &request);
// The same for a template made by the program rather than read from a file.
std::optional<ReportDocument> prepare(QWidget *parent, std::shared_ptr<ReportTemplate> report,
                                      const ReportRequest &request);

// The modal preview; it shows the first page at once and lays out the rest while it is up (closing
// it stops a long list). False when nothing was shown.
bool preview(QWidget *parent, const ReportRequest &request);

} // namespace ReportRunner
