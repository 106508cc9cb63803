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
