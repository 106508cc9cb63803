#pragma once

#include "app/QueryCursor.h"
#include "app/RowSet.h"
#include "util/StoreResult.h"

#include <QList>
#include <QString>
#include <optional>

// One line of a cost document as the entry screen's grid holds it: every cell as text.
struct DocumentLine
{
    QString row;               // the line number cell: shown, never stored
    QString groupId;           // DOC_CSTG_ID
    QString groupName;         // CSTG_Description: read back, never stored
    QString costId;            // DOC_COST_ID
    QString costName;          // COST_Name: read back, never stored
    QString description;       // DOC_Description
    QString price;             // DOC_Price
    QString attachmentNo;      // DOC_ECost_No
    QString attachmentDate;    // DOC_ECost_Date, free text
    QString attachmentComment; // DOC_EDoc_Description
};

// A stored document (the Documents rows of one DOC_No); numbers as the engine shows them.
struct CostDocument
{
    QString DOC_No;
    QString DOC_Date;          // the first line's date
    QList<DocumentLine> lines; // by DOC_ID; names empty where the group or cost is gone
};

// What the entry screen hands over to be saved.
struct DocumentDraft
{
    QString number;            // DOC_No as typed
    QString date;              // "YYYY/MM/DD"
    QList<DocumentLine> lines; // every line of the grid, in grid order
};

// The answer to checking or saving a draft.
struct DocumentCheck
{
    // Done, or the refusal: field DOC_No (Missing, NotANumber, OutOfRange, Duplicate), DOC_Date
    // (TooLong, BadDate), or for the line `line`: DOC_Price (NotANumber, OutOfRange: negative, too
    // large or too many decimals), DOC_CSTG_ID and DOC_COST_ID (Missing, NotFound), DOC_COST_ID
    // (OutOfRange: a cost of another group), DOC_Description, DOC_ECost_No, DOC_ECost_Date,
    // DOC_EDoc_Description (TooLong). Then "total" (OutOfRange) past fifteen digits, and for a new
    // document without any line to store Missing on "lines".
    StoreResult result;
    int line = -1;
    QList<int> storedLines; // the lines whose amount is a number greater than 0
    double total = 0;       // their exact sum rounded to whole rials

    bool ok() const { return result.ok(); }
};

// Every statement on the cost documents (Documents): numbers, load, save, delete, the document
// register and the lines the cost lists print.
class DocumentStore
{
public:
    // Largest DOC_No + 1; 1 on an empty table.
    static qint64 nextNumber();
    // Largest DOC_ID + 1 over the whole table; 1 on an empty table.
    static qint64 nextLineId();

    // Whether rows of that number are stored.
    static bool exists(const QString &number);

    // The lines of document `number` by DOC_ID; nullopt when it has none.
    static std::optional<CostDocument> load(const QString &number);

    // Checks a draft without writing. isNew: a number that a stored document has is refused.
    static DocumentCheck check(const DocumentDraft &draft, bool isNew);

    // check() and, when it passes, in one transaction: deletes the stored lines of the number and
    // stores the lines to store with fresh line ids counting up from the largest one. A draft with
    // no line to store deletes the document (ask the user first). Any failure leaves the stored
    // document as it was. A viewer is refused (NotAllowed).
    static DocumentCheck save(const DocumentDraft &draft, bool isNew);

    // Deletes every line of document `number` in one transaction: Done, NotAllowed for a viewer,
    // Missing/NotANumber for a number that is no document number.
    static StoreResult remove(const QString &number);

    // The register: DOC_No, DOC_Date, Total (the sum of DOC_Price), one row per document, the
    // highest number first.
    static QueryCursor list();

    // The document lines of one cost, by document number and line: DOC_No, DOC_Date, DOC_ID,
    // DOC_CSTG_ID, CSTG_Description, DOC_COST_ID, COST_Name, DOC_Description, DOC_Price. A line whose
    // cost or group is gone is not listed.
    static RowSet costDocuments(double costId);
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
