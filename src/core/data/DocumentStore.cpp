#include "data/DocumentStore.h"

#include "app/Access.h"
#include "app/Sql.h"
#include "app/StoreWrite.h"
#include "app/TableRecord.h"
#include "app/AuditTrail.h"
#include "util/Decimal.h"
#include "util/InvoiceMath.h"
#include "util/NumberText.h"
#include "util/ValueRules.h"

#include <QSqlQuery>

namespace {

const QString Table = QStringLiteral("Documents");
const QString NumberField = QStringLiteral("DOC_No");
const QString PriceField = QStringLiteral("DOC_Price");
const QString GroupField = QStringLiteral("DOC_CSTG_ID");
const QString CostField = QStringLiteral("DOC_COST_ID");

const QString Lines = QStringLiteral(
    "SELECT Documents.DOC_No, Documents.DOC_Date, Documents.DOC_ID, Documents.DOC_CSTG_ID, "
    "CostsGroup.CSTG_Description, Documents.DOC_COST_ID, Costs.COST_Name, Documents.DOC_Description, "
    "Documents.DOC_Price FROM (Documents INNER JOIN Costs ON Documents.DOC_COST_ID = Costs.COST_ID) "
    "INNER JOIN CostsGroup ON Documents.DOC_CSTG_ID = CostsGroup.CSTG_ID");
const QString ByNumber = QStringLiteral(" ORDER BY Documents.DOC_No ASC, Documents.DOC_ID ASC");

QString text(const QVariant &value)
{
    return NumberText::fromValue(value).trimmed();
}

DocumentCheck refuse(DocumentCheck check, const StoreResult &result, int line = -1)
{
    check.result = result;
    check.line = line;
    return check;
}

struct CheckedDraft
{
    DocumentCheck check;
    double number = 0;
    QList<QVariantList> values; // the columns of each line to store, DOC_ID left out
};

// Every check that needs no transaction to be meaningful; the database is read, never written.
CheckedDraft checkDraft(const DocumentDraft &draft, bool isNew)
{
    CheckedDraft checked;
    DocumentCheck &check = checked.check;
    const StoreResult number = ValueRules::read(NumberField, draft.number.trimmed(), &checked.number);
    if (!number.ok())
        return {refuse(check, number), 0, {}};
    QVariant date;
    const StoreResult dateFits =
        TableRecord::toValue(Table, QStringLiteral("DOC_Date"), draft.date.trimmed(), &date);
    if (!dateFits.ok())
        return {refuse(check, dateFits), 0, {}};
    if (const StoreResult valid = ValueRules::checkDate(QStringLiteral("DOC_Date"), draft.date.trimmed()); !valid.ok())
        return {refuse(check, valid), 0, {}};
    Decimal total;

    for (int i = 0; i < draft.lines.size(); ++i) {
        const DocumentLine &line = draft.lines.at(i);
        if (line.price.trimmed().isEmpty())
            continue;
        Decimal price;
        const StoreResult read = ValueRules::readExact(PriceField, line.price, &price);
        if (!read.ok())
            return {refuse(check, read, i), 0, {}};
        if (!(price > Decimal()))
            continue;
        // A line without a group and a cost that exist would count in the total but never print.
        for (const auto &[field, code, table, key] :
             {std::tuple{GroupField, line.groupId, QStringLiteral("CostsGroup"), QStringLiteral("CSTG_ID")},
              std::tuple{CostField, line.costId, QStringLiteral("Costs"), QStringLiteral("COST_ID")}}) {
            if (code.trimmed().isEmpty())
                return {refuse(check, StoreResult::refuse(StoreResult::Missing, field), i), 0, {}};
            double id = 0;
            if (const StoreResult whole = ValueRules::read(field, code, &id); !whole.ok())
                return {refuse(check, StoreResult::refuse(StoreResult::NotFound, field), i), 0, {}};
            if (!TableRecord::keyExists(table, key, id))
                return {refuse(check, StoreResult::refuse(StoreResult::NotFound, field), i), 0, {}};
        }
        const double group = *TableRecord::codeValue(line.groupId);
        const double cost = *TableRecord::codeValue(line.costId);
        // A cost is booked under its own group: the cost lists and totals by group rely on it.
        if (Sql::scalar(QStringLiteral("SELECT 1 FROM Costs WHERE COST_ID = ? AND COST_CSTG_ID = ? LIMIT 1"),
                        {cost, group})
                .isNull()) {
            StoreResult wrongGroup = StoreResult::refuse(StoreResult::OutOfRange, CostField);
            wrongGroup.detail =
                QStringLiteral("یکی از هزینه های گروه « %1 »").arg(NumberText::fromDouble(group));
            return {refuse(check, wrongGroup, i), 0, {}};
        }
        QVariantList values{checked.number, date, group, cost};
        QVariant description;
        QVariant attachmentNo;
        QVariant attachmentDate;
        QVariant attachmentComment;
        for (const auto &[field, typed, value] :
             {std::tuple{QStringLiteral("DOC_Description"), line.description, &description},
              std::tuple{QStringLiteral("DOC_ECost_No"), line.attachmentNo, &attachmentNo},
              std::tuple{QStringLiteral("DOC_ECost_Date"), line.attachmentDate, &attachmentDate},
              std::tuple{QStringLiteral("DOC_EDoc_Description"), line.attachmentComment,
                         &attachmentComment}}) {
            const StoreResult fits = TableRecord::toValue(Table, field, typed.trimmed(), value);
            if (!fits.ok())
                return {refuse(check, fits, i), 0, {}};
        }
        values << description << price.toDouble() << attachmentNo << attachmentDate << attachmentComment;
        checked.values << values;
        check.storedLines << i;
        total += price;
    }
    const std::optional<qint64> rials = InvoiceMath::rials(total);
    if (!rials) {
        StoreResult tooLarge = StoreResult::refuse(StoreResult::OutOfRange, QStringLiteral("total"));
        tooLarge.detail = QStringLiteral("کمتر از 1,000,000,000,000,000 ریال");
        return {refuse(check, tooLarge), 0, {}};
    }
    check.total = double(*rials);

    if (isNew && DocumentStore::exists(draft.number))
        return {refuse(check, StoreResult::refuse(StoreResult::Duplicate, NumberField)), 0, {}};
    if (isNew && check.storedLines.isEmpty())
        return {refuse(check, StoreResult::refuse(StoreResult::Missing, QStringLiteral("lines"))), 0, {}};
    return checked;
}

} // namespace

qint64 DocumentStore::nextNumber()
{
    return Sql::nextNumber(Table, NumberField);
}

qint64 DocumentStore::nextLineId()
{
    return Sql::nextNumber(Table, QStringLiteral("DOC_ID"));
}

bool DocumentStore::exists(const QString &number)
{
    const std::optional<double> key = TableRecord::codeValue(number);
    return key && TableRecord::keyExists(Table, NumberField, *key);
}

std::optional<CostDocument> DocumentStore::load(const QString &number)
{
    const std::optional<double> key = TableRecord::codeValue(number);
    if (!key)
        return std::nullopt;
    // The names come from the master data; a group or cost that is gone leaves its name empty.
    QSqlQuery query = Sql::exec(
        QStringLiteral("SELECT Documents.DOC_No, Documents.DOC_Date, Documents.DOC_CSTG_ID, "
                       "CostsGroup.CSTG_Description, Documents.DOC_COST_ID, Costs.COST_Name, "
                       "Documents.DOC_Description, Documents.DOC_Price, Documents.DOC_ECost_No, "
                       "Documents.DOC_ECost_Date, Documents.DOC_EDoc_Description "
                       "FROM (Documents LEFT JOIN CostsGroup ON Documents.DOC_CSTG_ID = CostsGroup.CSTG_ID) "
                       "LEFT JOIN Costs ON Documents.DOC_COST_ID = Costs.COST_ID "
                       "WHERE Documents.DOC_No = ? ORDER BY Documents.DOC_ID, Documents.DOC_No"),
        {*key});
    CostDocument document;
    while (query.next()) {
        if (document.lines.isEmpty()) {
            document.DOC_No = text(query.value(0));
            document.DOC_Date = text(query.value(1));
        }
        DocumentLine line;
        line.row = QString::number(document.lines.size() + 1);
        line.groupId = text(query.value(2));
        line.groupName = text(query.value(3));
        line.costId = text(query.value(4));
        line.costName = text(query.value(5));
        line.description = text(query.value(6));
        line.price = text(query.value(7));
        line.attachmentNo = text(query.value(8));
        line.attachmentDate = text(query.value(9));
        line.attachmentComment = text(query.value(10));
        document.lines << line;
    }
    if (document.lines.isEmpty())
        return std::nullopt;
    return document;
}

namespace {

// One document's write in the audit trail: all its rows.
AuditTrail::Change documentChange(double number)
{
    return AuditTrail::Change(Table, NumberText::fromDouble(number),
                              {{Table, QStringLiteral("DOC_No = ? ORDER BY DOC_ID"), {number}, true}});
}

} // namespace

DocumentCheck DocumentStore::check(const DocumentDraft &draft, bool isNew)
{
    return checkDraft(draft, isNew).check;
}

DocumentCheck DocumentStore::save(const DocumentDraft &draft, bool isNew)
{
    return checkedWrite<DocumentCheck>([&] { return checkDraft(draft, isNew); }, [](const CheckedDraft &checked) {
        // Taken before the old lines go: ids are never given out twice, even to the same document.
        qint64 id = nextLineId();
        AuditTrail::Change change = documentChange(checked.number);
        Sql::exec(QStringLiteral("DELETE FROM Documents WHERE DOC_No = ?"), {checked.number});
        for (const QVariantList &values : checked.values) {
            TableRecord::insert(Table,
                                {QStringLiteral("DOC_ID"), NumberField, QStringLiteral("DOC_Date"), GroupField,
                                 CostField, QStringLiteral("DOC_Description"), PriceField,
                                 QStringLiteral("DOC_ECost_No"), QStringLiteral("DOC_ECost_Date"),
                                 QStringLiteral("DOC_EDoc_Description")},
                                QVariantList{double(id++)} + values);
        }
        change.record();
        return checked.check;
    });
}

StoreResult DocumentStore::remove(const QString &number)
{
    double key = 0;
    const StoreResult result = ValueRules::read(NumberField, number.trimmed(), &key);
    if (!result.ok())
        return result;
    if (StoreResult allowed = Access::checkWrite(); !allowed.ok())
        return allowed;
    Transaction transaction;
    AuditTrail::Change change = documentChange(key);
    Sql::exec(QStringLiteral("DELETE FROM Documents WHERE DOC_No = ?"), {key});
    change.record();
    transaction.commit();
    return StoreResult::done();
}

QueryCursor DocumentStore::list()
{
    return QueryCursor(Sql::exec(QStringLiteral("SELECT Documents.DOC_No, Documents.DOC_Date, "
                                                "Sum(Documents.DOC_Price) AS Total FROM Documents "
                                                "GROUP BY Documents.DOC_No, Documents.DOC_Date "
                                                "ORDER BY Documents.DOC_No DESC")),
                       {NumberField, QStringLiteral("DOC_Date"), QStringLiteral("Total")});
}

RowSet DocumentStore::costDocuments(double costId)
{
    return Sql::rows(Lines + QStringLiteral(" WHERE Documents.DOC_COST_ID = ?") + ByNumber, {costId});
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
