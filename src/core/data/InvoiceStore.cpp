/*
 * Checks, stores, loads, deletes and lists invoices: the rows of InvoiceList (one header per
 * number and mode) and Invoice (its lines), filtered to InvoiceMode wherever this file writes.
 * checkDraft does every check that only reads the database and yields a CheckedDraft carrying the
 * parsed number, customer, VAT percent and exact line figures. write then uses that CheckedDraft
 * to replace the header and lines, mark and release orders, queue the tax notice and record the
 * audit change. save runs checkDraft and write through checkedWrite, while check runs checkDraft
 * alone, so both answer a draft the same way. The list, register and print statements join the
 * headers to Customers and Articles for display.
 */
#include "data/InvoiceStore.h"

#include "app/Access.h"
#include "app/Sql.h"
#include "app/SqlDialect.h"
#include "app/StoreWrite.h"
#include "app/TableRecord.h"
#include "app/AuditTrail.h"
#include "data/CustomerStore.h"
#include "data/OrderStore.h"
#include "data/PeriodCondition.h"
#include "data/TaxQueueStore.h"
#include "util/PhoneText.h"
#include "util/InvoiceMath.h"
#include "util/LineMath.h"
#include "util/NumberText.h"
#include "util/ValueRules.h"

#include <QSqlQuery>
#include <cmath>

namespace {

// Column names used both as SQL columns and as the field named in refusals, so a refusal points at
// the screen field that holds the value.
const QString IndexField = QStringLiteral("ILST_Index");
const QString CustomerField = QStringLiteral("ILST_CUST_Code");
// Fifteen nines: the largest document number allowed; every whole number up to it is below 2^53,
// so a double stores it exactly.
const double LargestNumber = 999999999999999.0;

// Every value read back is shown as NumberText gives it, with surrounding spaces removed.
QString text(const QVariant &value)
{
    return NumberText::fromValue(value).trimmed();
}

// A document number the program can hold exactly: a whole number from 1 to 999,999,999,999,999.
StoreResult parseNumber(const QString &typed, qint64 *number)
{
    // TableRecord::parseCode refuses what is no code at all; the checks below then refuse
    // fractions, zero, negatives and anything past LargestNumber. For example "12.5" gives floor
    // 12, so it is NotANumber, and "0" is below 1, so it is NotANumber too.
    double value = 0;
    const StoreResult result = TableRecord::parseCode(IndexField, typed, &value);
    if (!result.ok())
        return result;
    if (value != std::floor(value) || value < 1 || value > LargestNumber)
        return StoreResult::refuse(StoreResult::NotANumber, IndexField);
    *number = static_cast<qint64>(value);
    return StoreResult::done();
}

// Tells a dropped line that held something from a blank grid row: only lines that pass here are
// reported in droppedLines. A line whose only content is a quantity of "0" counts as blank.
bool holdsSomething(const InvoiceLine &line)
{
    if (!line.articleCode.trimmed().isEmpty())
        return true;
    for (const QString *cell : {&line.quantity, &line.fee, &line.discount}) {
        if (LineMath::number(*cell) != 0)
            return true;
    }
    return false;
}

// What a refused figure must be, as it completes "«figure» must be ...".
const QString BelowLimitRule = QStringLiteral("کمتر از 1,000,000,000,000,000 ریال");
const QString DiscountRule = QStringLiteral("حداکثر برابر مبلغ کل ردیف");

// A line to store: its numbers exactly as typed.
struct StoredLine
{
    // The line's position in draft.lines, used by write to read back the row cell the grid typed.
    int index = 0;
    double article = 0;
    Decimal quantity;
    Decimal fee;
    Decimal discount;
};

struct CheckedDraft
{
    // Carries droppedLines, storedLines and totalPrice as they stand; a refusal returns a copy of
    // it with result and line set.
    InvoiceCheck check;
    qint64 number = 0;
    double customer = 0;
    // Invalid when draft.vatPercent has no exact Decimal form; checkExact then refuses it.
    Decimal vatPercent;
    QList<StoredLine> lines;
};

// A cell by its column's rule; an empty cell is no number and no refusal.
StoreResult readCell(const QString &column, const QString &cell, std::optional<Decimal> *value)
{
    // Cleared first, so a refused or empty cell never leaves an earlier value behind.
    value->reset();
    if (cell.trimmed().isEmpty())
        return StoreResult::done();
    Decimal exact;
    const StoreResult result = ValueRules::readExact(column, cell, &exact);
    if (result.ok())
        *value = exact;
    return result;
}

// The refusal carries the rule text in detail, so the screen can finish its message with it.
StoreResult outOfRange(const QString &field, const QString &rule)
{
    StoreResult result = StoreResult::refuse(StoreResult::OutOfRange, field);
    result.detail = rule;
    return result;
}

// Every check that needs no transaction to be meaningful; the database is read, never written.
CheckedDraft checkDraft(const InvoiceDraft &draft, bool isNew)
{
    CheckedDraft checked;
    InvoiceCheck &check = checked.check;
    // Each refusal copies `check` as it is at that moment, so the lines listed as dropped or
    // stored before the refused line travel with the refusal.
    const auto refused = [&check](const StoreResult &result, int line = -1) {
        CheckedDraft out;
        out.check = check;
        out.check.result = result;
        out.check.line = line;
        return out;
    };
    // A blank customer is Missing; a customer code that does not read or names no Customers row is
    // NotFound below.
    if (draft.customerCode.trimmed().isEmpty())
        return refused(StoreResult::refuse(StoreResult::Missing, CustomerField));
    const StoreResult number = parseNumber(draft.number, &checked.number);
    // Whatever parseNumber refused, the field reported is ILST_Index with parseNumber's status.
    if (!number.ok())
        return refused(StoreResult::refuse(number.status, IndexField));
    double customer = 0;
    if (!ValueRules::read(CustomerField, draft.customerCode, &customer).ok() ||
        !TableRecord::keyExists(QStringLiteral("Customers"), QStringLiteral("CUST_ID"), customer))
        return refused(StoreResult::refuse(StoreResult::NotFound, CustomerField));
    checked.customer = customer;
    if (const StoreResult date = ValueRules::checkDate(QStringLiteral("ILST_Date"), draft.date.trimmed()); !date.ok())
        return refused(date);
    // The comment is converted only to learn whether the InvoiceList column accepts it; the
    // converted value is thrown away.
    QVariant ignored;
    const StoreResult comment =
        TableRecord::toValue(QStringLiteral("InvoiceList"), QStringLiteral("ILST_Comment"), draft.comment.trimmed(), &ignored);
    if (!comment.ok())
        return refused(comment);
    checked.vatPercent = Decimal::fromDouble(draft.vatPercent).value_or(Decimal::invalid());
    if (const StoreResult vat = ValueRules::checkExact(QStringLiteral("ILST_TaxPrecent"), checked.vatPercent); !vat.ok())
        return refused(vat);

    QList<InvoiceMath::LineSums> sums;
    // Lines are checked in grid order, and the first refused line stops the check with its index
    // in `line`.
    for (int i = 0; i < draft.lines.size(); ++i) {
        const InvoiceLine &line = draft.lines.at(i);
        std::optional<Decimal> quantity;
        std::optional<Decimal> fee;
        std::optional<Decimal> discount;
        for (const auto &[column, cell, value] :
             {std::tuple{QStringLiteral("Inv_QTY"), &line.quantity, &quantity},
              std::tuple{QStringLiteral("Inv_Fee"), &line.fee, &fee},
              std::tuple{QStringLiteral("Inv_Discount"), &line.discount, &discount}}) {
            // Each of quantity, fee and discount is read by its own column's rule; an empty cell
            // gives no value and no refusal.
            if (const StoreResult read = readCell(column, *cell, value); !read.ok())
                return refused(read, i);
        }
        // A line without quantity or fee has no total, as on the screen.
        if (!quantity || !fee) {
            if (holdsSomething(line))
                check.droppedLines << i;
            continue;
        }
        // An empty discount counts as zero.
        const Decimal lineDiscount = discount.value_or(Decimal());
        const InvoiceMath::LineAmounts amounts = InvoiceMath::line(*quantity, *fee, lineDiscount, checked.vatPercent);
        // A line total that has no whole-rial amount under the limit is OutOfRange on
        // Inv_LineTotal.
        if (!InvoiceMath::rials(amounts.total))
            return refused(outOfRange(QStringLiteral("Inv_LineTotal"), BelowLimitRule), i);
        // The discount may equal the line total but may not exceed it.
        if (lineDiscount > amounts.total)
            return refused(outOfRange(QStringLiteral("Inv_Discount"), DiscountRule), i);
        // A line whose grand total is zero or below is not stored; like an incomplete line, it is
        // reported only when it held something.
        if (!(amounts.grandTotal > Decimal())) {
            if (holdsSomething(line))
                check.droppedLines << i;
            continue;
        }
        // The article is checked only for lines that will be stored, so an incomplete line with a
        // bad code is dropped rather than refused.
        if (line.articleCode.trimmed().isEmpty())
            return refused(StoreResult::refuse(StoreResult::Missing, QStringLiteral("Inv_ArticleCode")), i);
        double article = 0;
        if (!ValueRules::read(QStringLiteral("Inv_ArticleCode"), line.articleCode, &article).ok() ||
            !TableRecord::keyExists(QStringLiteral("Articles"), QStringLiteral("ARTC_Code"), article))
            return refused(StoreResult::refuse(StoreResult::NotFound, QStringLiteral("Inv_ArticleCode")), i);
        // storedLines, checked.lines and sums grow together, one entry per stored line, in grid
        // order.
        check.storedLines << i;
        checked.lines << StoredLine{i, article, *quantity, *fee, lineDiscount};
        sums << InvoiceMath::LineSums{lineDiscount, amounts};
    }
    // The invoice total is taken from the exact line sums and must itself fit in whole rials below
    // the limit; this is checked before the empty-invoice refusal.
    const std::optional<qint64> total = InvoiceMath::rials(InvoiceMath::totals(sums).grandTotal);
    if (!total)
        return refused(outOfRange(QStringLiteral("ILST_TotalPrice"), BelowLimitRule));
    check.totalPrice = double(*total);
    // An invoice is a tax document: one without a line to bill is a slip, not a zero invoice.
    if (checked.lines.isEmpty())
        return refused(StoreResult::refuse(StoreResult::Missing, QStringLiteral("lines")));

    // Only a new invoice is refused for a number already held by a header of InvoiceMode; an edit
    // keeps its own number. This runs last, after every check that needs no lookup of the number.
    if (isNew &&
        !Sql::scalar(QStringLiteral("SELECT 1 FROM InvoiceList WHERE ILST_Index = ? AND ILST_Mode = ? LIMIT 1"),
                     {double(checked.number), InvoiceMode})
             .isNull())
        return refused(StoreResult::refuse(StoreResult::Duplicate, IndexField));
    return checked;
}

// A row cell that reads as a number is stored as that number; anything else is stored as a NULL
// double.
QVariant numberOrNull(const QString &cell)
{
    double value = 0;
    return LineMath::read(cell, &value) == LineMath::Cell::Number ? QVariant(value)
                                                                   : QVariant(QMetaType::fromType<double>());
}

// One invoice's write in the audit trail: its header and its lines.
AuditTrail::Change invoiceChange(double number)
{
    // Names the header by number and mode, and the lines by number and mode in Inv_Row order.
    return AuditTrail::Change(QStringLiteral("InvoiceList"), NumberText::fromDouble(number),
                              {{QStringLiteral("InvoiceList"), QStringLiteral("ILST_Index = ? AND ILST_Mode = ?"),
                                {number, InvoiceMode}},
                               {QStringLiteral("Invoice"),
                                QStringLiteral("Inv_ILST_Index = ? AND Inv_ILST_Mode = ? ORDER BY Inv_Row"),
                                {number, InvoiceMode}, true}});
}

// Writes a checked draft: the header and the lines to store, and the marking of the filled orders.
InvoiceCheck write(const InvoiceDraft &draft, const CheckedDraft &checked, bool isNew)
{
    // Every write below keys on the number as a double, the way InvoiceList and Invoice hold it.
    const double number = double(checked.number);
    QList<double> articles;
    // The distinct articles of the stored lines, in first-seen order; the order calls below are
    // limited to them.
    for (const StoredLine &line : checked.lines) {
        if (!articles.contains(line.article))
            articles << line.article;
    }
    // Another station may have billed some of the filled orders since the fill: billing them twice
    // is worse than asking the user to fill again.
    const QList<double> taken =
        OrderStore::takenMeanwhile(draft.filledOrders, checked.customer, articles, checked.number);
    // Nothing is written when another invoice took any filled order; the refusal lists those
    // orders so the screen can name them.
    if (!taken.isEmpty()) {
        InvoiceCheck refused = checked.check;
        refused.result = StoreResult::refuse(StoreResult::Invoiced, QStringLiteral("ORD_IND"));
        refused.takenOrders = taken;
        return refused;
    }

    // The audit change is created before the first delete and recorded only after every write
    // below.
    AuditTrail::Change change = invoiceChange(number);
    // The header is replaced rather than updated: the old header of this number and mode is
    // deleted and a new one inserted with the checked VAT, total and customer.
    Sql::exec(QStringLiteral("DELETE FROM InvoiceList WHERE ILST_Index = ? AND ILST_Mode = ?"), {number, InvoiceMode});
    TableRecord::insert(QStringLiteral("InvoiceList"),
                        {IndexField, QStringLiteral("ILST_Date"), QStringLiteral("ILST_TaxPrecent"),
                         QStringLiteral("ILST_SellMode"), QStringLiteral("ILST_Comment"),
                         QStringLiteral("ILST_TotalPrice"), QStringLiteral("ILST_Mode"), CustomerField},
                        {number, draft.date.trimmed(), checked.vatPercent.toDouble(), draft.sellMode.trimmed(),
                         draft.comment.trimmed(), checked.check.totalPrice, InvoiceMode, checked.customer});

    // Old lines are deleted in full, so lines removed in the grid disappear; only the stored lines
    // are inserted again.
    Sql::exec(QStringLiteral("DELETE FROM Invoice WHERE Inv_ILST_Index = ? AND Inv_ILST_Mode = ?"),
              {number, InvoiceMode});
    // Each stored line keeps the row number typed in its grid cell, read back by
    // StoredLine::index, and its figures as the exact values converted to double.
    for (const StoredLine &line : checked.lines) {
        TableRecord::insert(QStringLiteral("Invoice"),
                            {QStringLiteral("Inv_ILST_Index"), QStringLiteral("Inv_Row"),
                             QStringLiteral("Inv_ArticleCode"), QStringLiteral("Inv_QTY"), QStringLiteral("Inv_Fee"),
                             QStringLiteral("Inv_Discount"), QStringLiteral("Inv_ILST_Mode")},
                            {number, numberOrNull(draft.lines.at(line.index).row), line.article,
                             line.quantity.toDouble(), line.fee.toDouble(), line.discount.toDouble(), InvoiceMode});
    }

    // An edit may have dropped an article: its orders are no longer billed here.
    if (!isNew)
        OrderStore::releaseInvoice(checked.number, articles);
    // Release comes before marking, so an order both released by the edit and filled again ends up
    // marked for this invoice.
    OrderStore::markInvoiced(draft.filledOrders, checked.customer, articles, checked.number);
    // The tax office hears of the invoice, or of the change to it, with the same commit.
    TaxQueueStore::invoiceSaved(checked.number);
    // Called last, after all writes of this invoice.
    change.record();
    return checked.check;
}

} // namespace

// Counts only headers of InvoiceMode, so headers of other modes do not raise the next number.
qint64 InvoiceStore::nextNumber()
{
    return Sql::nextNumber(QStringLiteral("InvoiceList"), IndexField, QStringLiteral("ILST_Mode = ?"),
                           {InvoiceMode});
}

std::optional<double> InvoiceStore::largestVat()
{
    const QVariant largest =
        Sql::scalar(QStringLiteral("SELECT MAX(ILST_TaxPrecent) FROM InvoiceList WHERE ILST_Mode = ?"), {InvoiceMode});
    bool ok = false;
    const double value = largest.isNull() ? 0 : largest.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<Invoice> InvoiceStore::load(const QString &number)
{
    // A number that is no code gives nullopt without touching the database.
    const std::optional<double> key = TableRecord::codeValue(number);
    if (!key)
        return std::nullopt;
    // Should several headers share number and mode, the one with the largest row key is read.
    const RowSet headers =
        Sql::rows(QStringLiteral("SELECT ILST_Index, ILST_Date, ILST_TaxPrecent, ILST_SellMode, ILST_Comment, "
                                 "ILST_TotalPrice, ILST_CUST_Code FROM InvoiceList "
                                 "WHERE ILST_Index = ? AND ILST_Mode = ? ORDER BY %1 DESC LIMIT 1").arg(SqlDialect::rowKey(QStringLiteral("InvoiceList"))),
                  {*key, InvoiceMode});
    if (headers.isEmpty())
        return std::nullopt;
    const QVariantList &h = headers.rows.first();
    Invoice invoice;
    invoice.ILST_Index = text(h.at(0));
    invoice.ILST_Date = text(h.at(1));
    invoice.ILST_TaxPrecent = text(h.at(2));
    invoice.ILST_SellMode = text(h.at(3));
    invoice.ILST_Comment = text(h.at(4));
    invoice.ILST_TotalPrice = text(h.at(5));
    invoice.ILST_CUST_Code = text(h.at(6));

    // Lines belong to a header by number and kind.
    QSqlQuery lines = Sql::exec(
        QStringLiteral("SELECT Invoice.Inv_Row, Invoice.Inv_ArticleCode, Articles.ARTC_Name, Invoice.Inv_QTY, "
                       "Articles.ARTC_Scale, Invoice.Inv_Fee, Invoice.Inv_Discount "
                       "FROM Articles INNER JOIN (Customers INNER JOIN (Invoice INNER JOIN InvoiceList "
                       "ON Invoice.Inv_ILST_Index = InvoiceList.ILST_Index "
                       "AND Invoice.Inv_ILST_Mode = InvoiceList.ILST_Mode) "
                       "ON Customers.CUST_ID = InvoiceList.ILST_CUST_Code) "
                       "ON Articles.ARTC_Code = Invoice.Inv_ArticleCode "
                       "WHERE InvoiceList.ILST_Index = ? AND InvoiceList.ILST_Mode = ? ORDER BY Invoice.Inv_Row"),
        {*key, InvoiceMode});
    while (lines.next()) {
        InvoiceLine line;
        line.row = text(lines.value(0));
        line.articleCode = text(lines.value(1));
        line.articleName = text(lines.value(2));
        line.quantity = text(lines.value(3));
        line.scale = text(lines.value(4));
        line.fee = text(lines.value(5));
        line.discount = text(lines.value(6));
        invoice.lines << line;
    }
    return invoice;
}

std::optional<InvoiceCustomer> InvoiceStore::customer(const QString &code)
{
    // Each field is trimmed; telFax joins the first phone, the fax and the second phone with "-".
    const std::optional<Customer> c = CustomerStore::get(code);
    if (!c)
        return std::nullopt;
    InvoiceCustomer block;
    block.code = c->CUST_ID.trimmed();
    block.name = c->CUST_Name.trimmed();
    block.ecoCode = c->CUST_ECO_Code.trimmed();
    block.meliCode = c->CUST_MeliCode.trimmed();
    block.state = c->CUST_State.trimmed();
    block.city = c->CUST_City.trimmed();
    block.zip = c->CUST_ZIP.trimmed();
    block.telFax = PhoneText::join({c->CUST_Phone1, c->CUST_FAX, c->CUST_Phone2}, QStringLiteral("-"));
    block.address = c->CUST_Address.trimmed();
    return block;
}

InvoiceCheck InvoiceStore::check(const InvoiceDraft &draft, bool isNew)
{
    // The same checks as save, without writing, so the screen can show refusals before saving.
    return checkDraft(draft, isNew).check;
}

InvoiceCheck InvoiceStore::save(const InvoiceDraft &draft, bool isNew)
{
    // checkedWrite receives both steps: checkDraft's answer and write, which needs the
    // CheckedDraft to write from.
    return checkedWrite<InvoiceCheck>([&] { return checkDraft(draft, isNew); },
                                      [&](const CheckedDraft &checked) { return write(draft, checked, isNew); });
}

StoreResult InvoiceStore::remove(const QString &number)
{
    qint64 key = 0;
    // A malformed number is refused before the access check, and before any transaction opens.
    const StoreResult result = parseNumber(number, &key);
    if (!result.ok())
        return result;
    if (StoreResult allowed = Access::checkWrite(); !allowed.ok())
        return allowed;
    // Everything below is committed together by the commit at the end.
    Transaction transaction;
    // What the tax office has of it is cancelled there, never silently dropped.
    TaxQueueStore::invoiceDeleted(key);
    AuditTrail::Change change = invoiceChange(double(key));
    Sql::exec(QStringLiteral("DELETE FROM InvoiceList WHERE ILST_Index = ? AND ILST_Mode = ?"),
              {double(key), InvoiceMode});
    // The lines go by number and mode, the same keys as the header.
    Sql::exec(QStringLiteral("DELETE FROM Invoice WHERE Inv_ILST_Index = ? AND Inv_ILST_Mode = ?"),
              {double(key), InvoiceMode});
    // Called without articles: the orders billed by this invoice are released.
    OrderStore::releaseInvoice(key);
    change.record();
    transaction.commit();
    return StoreResult::done();
}

// Nine columns, in the order openList's row builder returns them; Phones and TaxStatus are each
// built from several query columns.
const QStringList &InvoiceStore::listColumns()
{
    static const QStringList columns = {IndexField,
                                        QStringLiteral("ILST_Date"),
                                        QStringLiteral("CUST_Name"),
                                        QStringLiteral("CUST_ECO_Code"),
                                        QStringLiteral("CUST_MeliCode"),
                                        QStringLiteral("Phones"),
                                        QStringLiteral("ILST_TotalPrice"),
                                        CustomerField,
                                        QStringLiteral("TaxStatus")};
    return columns;
}

QueryCursor InvoiceStore::openList(const PeriodFilter::Period &period)
{
    // The period condition names the date and customer columns it filters on.
    const PeriodCondition::Condition condition =
        PeriodCondition::of(period, QStringLiteral("InvoiceList.ILST_Date"), QStringLiteral("Customers.CUST_ID"));
    // Both InvoiceMode headers and mode "2" headers are listed.
    QString where = QStringLiteral(" WHERE (InvoiceList.ILST_Mode = ? OR InvoiceList.ILST_Mode = ?)");
    QVariantList values = condition.values;
    // When there is a period condition, the mode test is added to it with AND; its values come
    // first so they fill the placeholders in order.
    if (!condition.where.isEmpty())
        where = condition.where + QStringLiteral(" AND (InvoiceList.ILST_Mode = ? OR InvoiceList.ILST_Mode = ?)");
    values << InvoiceMode << QStringLiteral("2");
    QueryCursor::Statement statement;
    // Twelve query columns: phones take three and the tax status two, which the row builder folds
    // into one each.
    statement.columns = QStringLiteral(
        "InvoiceList.ILST_Index, InvoiceList.ILST_Date, Customers.CUST_Name, Customers.CUST_ECO_Code, "
        "Customers.CUST_MeliCode, Customers.CUST_Phone1, Customers.CUST_Phone2, Customers.CUST_FAX, "
        "InvoiceList.ILST_TotalPrice, InvoiceList.ILST_CUST_Code, ") +
        TaxQueueStore::lastStatusExpression() + QStringLiteral(", ") + TaxQueueStore::lastReasonExpression();
    statement.from =
        QStringLiteral(" FROM InvoiceList INNER JOIN Customers ON InvoiceList.ILST_CUST_Code = Customers.CUST_ID");
    statement.where = QueryCursor::conditionOf(where);
    statement.values = values;
    // Newest first; the rowid parts the two kinds where they share a number.
    statement.keys = {QStringLiteral("InvoiceList.ILST_Date"), QStringLiteral("InvoiceList.ILST_Index"),
                      SqlDialect::rowKey(QStringLiteral("InvoiceList"))};
    statement.descending = true;
    // The text searched for Phones: the three numbers joined by " - " in the database.
    const QString phones = QStringLiteral("Customers.CUST_Phone1 || ' - ' || Customers.CUST_Phone2 || ' - ' || "
                                          "Customers.CUST_FAX");
    statement.sortKeys = {
        {IndexField, {QStringLiteral("InvoiceList.ILST_Index")}},
        {QStringLiteral("ILST_Date"), {QStringLiteral("InvoiceList.ILST_Date"), QStringLiteral("InvoiceList.ILST_Index")}},
        // The customer's rowid after the name: the name index holds it, so SQLite need not sort the
        // invoices of every name anew for each page.
        {QStringLiteral("CUST_Name"), {QStringLiteral("Customers.CUST_Name"), SqlDialect::rowKey(QStringLiteral("Customers"))}},
        {QStringLiteral("CUST_ECO_Code"), {QStringLiteral("Customers.CUST_ECO_Code")}},
        {QStringLiteral("CUST_MeliCode"), {QStringLiteral("Customers.CUST_MeliCode")}},
        {QStringLiteral("Phones"), {QStringLiteral("Customers.CUST_Phone1"), QStringLiteral("Customers.CUST_Phone2"),
                                    QStringLiteral("Customers.CUST_FAX")}},
        {QStringLiteral("ILST_TotalPrice"), {QStringLiteral("InvoiceList.ILST_TotalPrice")}},
        {CustomerField, {QStringLiteral("InvoiceList.ILST_CUST_Code")}},
    };
    // Number and total are searched as whole-number text; TaxStatus and the customer code have no
    // search text.
    statement.findTexts = {
        {IndexField, SqlDialect::wholeNumberText(QStringLiteral("InvoiceList.ILST_Index"))},
        {QStringLiteral("ILST_Date"), QStringLiteral("InvoiceList.ILST_Date")},
        {QStringLiteral("CUST_Name"), QStringLiteral("Customers.CUST_Name")},
        {QStringLiteral("CUST_ECO_Code"), QStringLiteral("Customers.CUST_ECO_Code")},
        {QStringLiteral("CUST_MeliCode"), QStringLiteral("Customers.CUST_MeliCode")},
        {QStringLiteral("Phones"), phones},
        {QStringLiteral("ILST_TotalPrice"), SqlDialect::wholeNumberText(QStringLiteral("InvoiceList.ILST_TotalPrice"))},
    };
    // Maps each query row onto listColumns: the name and codes are trimmed text, the three phones
    // are joined by telephoneText, and status with reason become one status text.
    return QueryCursor(std::move(statement), listColumns(), [](const QSqlQuery &row) {
        return QVariantList{row.value(0),
                            row.value(1),
                            text(row.value(2)),
                            text(row.value(3)),
                            text(row.value(4)),
                            InvoiceStore::telephoneText(NumberText::fromValue(row.value(5)),
                                                        NumberText::fromValue(row.value(6)),
                                                        NumberText::fromValue(row.value(7))),
                            row.value(8),
                            row.value(9),
                            TaxQueueStore::statusText(row.value(10).toString(), row.value(11).toString())};
    });
}

RowSet InvoiceStore::list(const PeriodFilter::Period &period)
{
    // Reads the whole cursor into memory, in the cursor's default order.
    return openList(period).fetchAll();
}

namespace {

// Every mode of header belongs to the customer, oldest date first, then by number.
const QString CustomerInvoices =
    QStringLiteral(" FROM InvoiceList INNER JOIN Customers ON InvoiceList.ILST_CUST_Code = Customers.CUST_ID"
                   " WHERE InvoiceList.ILST_CUST_Code = Customers.CUST_ID AND Customers.CUST_ID = ?"
                   " ORDER BY InvoiceList.ILST_Date ASC, InvoiceList.ILST_Index ASC");

} // namespace

RowSet InvoiceStore::customerInvoices(double customerCode)
{
    const RowSet found =
        Sql::rows(QStringLiteral("SELECT InvoiceList.ILST_Index, InvoiceList.ILST_Date, Customers.CUST_Name, "
                                 "Customers.CUST_ECO_Code, Customers.CUST_MeliCode, Customers.CUST_Phone1, "
                                 "Customers.CUST_Phone2, Customers.CUST_FAX, InvoiceList.ILST_TotalPrice, "
                                 "InvoiceList.ILST_CUST_Code") +
                      CustomerInvoices,
                  {customerCode});
    // Eight columns: the three phone columns become one Phones text, in the order phone1, phone2,
    // fax.
    RowSet rows;
    rows.columns = QStringList{QStringLiteral("ILST_Index"),      QStringLiteral("ILST_Date"),
                               QStringLiteral("CUST_Name"),       QStringLiteral("CUST_ECO_Code"),
                               QStringLiteral("CUST_MeliCode"),   QStringLiteral("Phones"),
                               QStringLiteral("ILST_TotalPrice"), QStringLiteral("ILST_CUST_Code")};
    for (const QVariantList &row : found.rows) {
        rows.rows << QVariantList{row[0],
                                  row[1],
                                  row[2],
                                  row[3],
                                  row[4],
                                  telephoneText(NumberText::fromValue(row[5]), NumberText::fromValue(row[6]),
                                                NumberText::fromValue(row[7])),
                                  row[8],
                                  row[9]};
    }
    return rows;
}

QString InvoiceStore::telephoneText(const QString &phone1, const QString &phone2, const QString &fax)
{
    // The join uses PhoneText's default separator, unlike customer(), which passes "-".
    return PhoneText::join({phone1, phone2, fax});
}

// ---- Printing ----

InvoicePrint InvoicePrintStatements::invoice(const QString &number)
{
    // An empty print is returned for a number that is no code or has no header.
    InvoicePrint print;
    const std::optional<double> key = TableRecord::codeValue(number);
    if (!key)
        return print;
    // Picks InvoiceMode when a header of that mode exists, otherwise the lowest mode held under
    // the number.
    const QVariant mode = Sql::scalar(
        QStringLiteral("SELECT ILST_Mode FROM InvoiceList WHERE ILST_Index = ? "
                       "ORDER BY CASE WHEN ILST_Mode = ? THEN 0 ELSE 1 END, ILST_Mode LIMIT 1"),
        {*key, InvoiceMode});
    if (mode.isNull())
        return print;
    // Left join: the header prints even when its customer is gone.
    print.header = Sql::rows(QStringLiteral("SELECT * FROM InvoiceList LEFT JOIN Customers "
                                            "ON InvoiceList.ILST_CUST_Code = Customers.CUST_ID "
                                            "WHERE InvoiceList.ILST_Index = ? AND InvoiceList.ILST_Mode = ? LIMIT 1"),
                             {*key, mode});
    // The printout's "telephone - fax - telephone" as one text: the numbers it has, no hanging dashes.
    print.header.addColumn(QStringLiteral("CUST_Phones"), [&header = print.header](int row) {
        // Order on the printout: first phone, fax, second phone.
        return PhoneText::join({header.value(row, QStringLiteral("CUST_Phone1")).toString(),
                                header.value(row, QStringLiteral("CUST_FAX")).toString(),
                                header.value(row, QStringLiteral("CUST_Phone2")).toString()});
    });
    // Lines match the header by number and chosen mode; left joins keep a line whose customer or
    // article is gone, ordered by Inv_Row.
    print.lines = Sql::rows(
        QStringLiteral("SELECT * FROM ((Invoice INNER JOIN InvoiceList "
                       "ON Invoice.Inv_ILST_Index = InvoiceList.ILST_Index "
                       "AND Invoice.Inv_ILST_Mode = InvoiceList.ILST_Mode) "
                       "LEFT JOIN Customers ON InvoiceList.ILST_CUST_Code = Customers.CUST_ID) "
                       "LEFT JOIN Articles ON Invoice.Inv_ArticleCode = Articles.ARTC_Code "
                       "WHERE InvoiceList.ILST_Index = ? AND InvoiceList.ILST_Mode = ? ORDER BY Invoice.Inv_Row"),
        {*key, mode});
    return print;
}
