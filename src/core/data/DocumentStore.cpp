#include "data/DocumentStore.h"

#include "app/Sql.h"
#include "app/TableRecord.h"

namespace {

const QString Lines = QStringLiteral(
    "SELECT Documents.DOC_No, Documents.DOC_Date, Documents.DOC_ID, Documents.DOC_CSTG_ID, "
    "CostsGroup.CSTG_Description, Documents.DOC_COST_ID, Costs.COST_Name, Documents.DOC_Description, "
    "Documents.DOC_Price FROM (Documents INNER JOIN Costs ON Documents.DOC_COST_ID = Costs.COST_ID) "
    "INNER JOIN CostsGroup ON Documents.DOC_CSTG_ID = CostsGroup.CSTG_ID");
const QString ByNumber = QStringLiteral(" ORDER BY Documents.DOC_No ASC, Documents.DOC_ID ASC");

} // namespace

RowSet DocumentStore::costDocuments(double costId)
{
    return Sql::rows(Lines + QStringLiteral(" WHERE Documents.DOC_COST_ID = ?") + ByNumber, {costId});
}

RowSet DocumentStore::allDocumentLines()
{
    return Sql::rows(Lines + ByNumber);
}

// ---- Printing ----

namespace {

const QString PrintJoin = QStringLiteral(
    " FROM (Documents LEFT JOIN Costs ON Documents.DOC_COST_ID = Costs.COST_ID)"
    " LEFT JOIN CostsGroup ON Documents.DOC_CSTG_ID = CostsGroup.CSTG_ID");

} // namespace

RowSet DocumentPrintStatements::document(const QString &number)
{
    const std::optional<double> key = TableRecord::codeValue(number);
    if (!key)
        return RowSet();
    return Sql::rows(QStringLiteral("SELECT *") + PrintJoin +
                         QStringLiteral(" WHERE Documents.DOC_No = ? ORDER BY Documents.DOC_ID"),
                     {*key});
}

RowSet DocumentPrintStatements::costDocuments(double costId)
{
    return Sql::rows(
        QStringLiteral("SELECT Documents.DOC_No, Documents.DOC_Date, Documents.DOC_ID, Documents.DOC_CSTG_ID, "
                       "CostsGroup.CSTG_Description, Documents.DOC_COST_ID, Costs.COST_Name, "
                       "Documents.DOC_Description, Documents.DOC_Price") +
            PrintJoin +
            QStringLiteral(" WHERE Documents.DOC_COST_ID = ? ORDER BY Documents.DOC_No ASC, Documents.DOC_ID ASC"),
        {costId});
}
