#pragma once

#include "app/RowSet.h"

// Statements on the cost documents (Documents).
class DocumentStore
{
public:
    // The document lines of one cost, by document number and line: DOC_No, DOC_Date, DOC_ID,
    // DOC_CSTG_ID, CSTG_Description, DOC_COST_ID, COST_Name, DOC_Description, DOC_Price. A line whose
    // cost or group is gone is not listed.
    static RowSet costDocuments(double costId);

    // The same columns for the lines of every cost (the printed cost list).
    static RowSet allDocumentLines();
};

// ---- Printing ----

// The statements of the cost document printouts. A line whose cost or cost group is gone still
// comes, with the codes it holds, so the printed lines add up to the printed total.
namespace DocumentPrintStatements {

// Every column of the lines of document `number` with their cost and group, by DOC_ID; none when
// the number is no number or names no document.
RowSet document(const QString &number);

// The lines of one cost's documents (DOC_No, DOC_Date, DOC_ID, DOC_CSTG_ID, CSTG_Description,
// DOC_COST_ID, COST_Name, DOC_Description, DOC_Price), by document number and line.
RowSet costDocuments(double costId);

} // namespace DocumentPrintStatements
