#pragma once

#include <QString>

class RegisterScreen;

// The invoice list's own spreadsheet button: the list as the export of every list writes it (every
// row under the filter, in the list's sort), always to FileName beside the program, then opened with
// the system's program.
namespace InvoiceExport {

inline const QString FileName = QStringLiteral("kvxlsReport.xlsx");

void exportList(RegisterScreen *screen);

} // namespace InvoiceExport
