#pragma once

#include "reportlayout/ReportLayout.h"

#include <QString>

class QWidget;
struct ListInput;

// The cost document and the list of one cost's documents, printed through the report templates
// beside the program. Each print reads its template afresh and ends when the (modal) preview is
// closed.
namespace DocumentPrinting {

inline const QString DocumentTemplate = QStringLiteral("kvrptDocument.fr3");
inline const QString DocumentPage = QStringLiteral("pgDocument");
inline const QString CostsTemplate = QStringLiteral("kvrptCostsList.fr3");
inline const QString CostsPage = QStringLiteral("pgCostsList");

// The document's lines with their cost and group, and "TotalCreditorText", the total of every line
// in words. No datasets when the number names no document.
ReportRequest documentRequest(const QString &number);
// The lines of one cost's documents (the list screen's kind 8), headed with the cost's name.
ReportRequest costsRequest(const ListInput &input);

// A number that names no document is reported instead of printing an empty form.
void printDocument(QWidget *parent, const QString &number);
void printCostDocuments(const ListInput &input, QWidget *parent);

} // namespace DocumentPrinting
