/*
 * Reads and writes delivery orders in the Orders table and joins them to Articles and Customers
 * for every list. Each write checks access first, runs inside one Transaction, and records an
 * AuditTrail change before the commit. add and update also validate through checkOrder and
 * checkCodes, and update and remove refuse an order an invoice has taken. The grid readers build
 * QueryCursors whose rows pass through gridRow, which turns the selected columns into the fifteen
 * cells of listColumns(). openOrdersOf, markInvoiced, takenMeanwhile and releaseInvoice serve
 * invoice saving: they gather a customer's open orders and move orders between the "FALSE" and
 * "TRUE" invoiced states together with the invoice number.
 */
#include "data/OrderStore.h"

#include "app/Access.h"
#include "app/DbError.h"
#include "app/Schema.h"
#include "app/Sql.h"
#include "app/SqlDialect.h"
#include "app/TableRecord.h"
#include "app/AuditTrail.h"
#include "data/PendingWeighingStore.h"
#include "data/PeriodCondition.h"
#include "util/NumberText.h"
#include "util/ValueRules.h"

#include <QCollator>
#include <QLocale>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringBuilder>
#include <algorithm>
#include <cmath>

namespace {

// The table name used in every statement, key check and audit change of this file.
const QString Table = QStringLiteral("Orders");

// The grid's columns straight from the joined rows, read by position in fillRow.
const QString SelectColumns = QStringLiteral(
    "Orders.ORD_IND, Orders.ORD_Date, Orders.ORD_Time, Orders.ORD_Car_Name, Orders.ORD_Car_Type, "
    "Orders.ORD_Car_P1, Orders.ORD_Car_P2, Orders.ORD_Car_P3, Orders.ORD_Car_P4, Orders.ORD_Driver_Name, "
    "Articles.ARTC_Name, Orders.ORD_NetWeight, Orders.ORD_FullWeight, Customers.CUST_Name, "
    "Orders.ORD_Invoiced, Orders.ORD_Invoiced_No, Orders.ORD_WeightSource");

// Inner joins: an order whose article or customer is missing is left out of every grid list built
// on them.
const QString Joins =
    QStringLiteral(" FROM (Orders INNER JOIN Articles ON Orders.ORD_Article_Code = Articles.ARTC_Code)"
                   " INNER JOIN Customers ON Orders.ORD_CUST_Code = Customers.CUST_ID");

// Turns one row of SelectColumns (17 values) into the 15 cells of listColumns(). The four plate
// parts at positions 5 to 8 become one Plate cell. LoadWeight is the full weight (12) minus
// ORD_NetWeight (11). ORD_WeightSource (16) becomes TypedWeights. Reordering SelectColumns means
// changing these positions.
QVariantList gridRow(const QSqlQuery &query)
{
    QVariantList row;
    row.reserve(15);
    row << query.value(0) << query.value(1) << query.value(2) << query.value(3) << query.value(4);
    row << OrderStore::plateText(NumberText::fromValue(query.value(5)), NumberText::fromValue(query.value(6)),
                                 NumberText::fromValue(query.value(7)),
                                 NumberText::fromValue(query.value(8)));
    row << query.value(9) << query.value(10) << query.value(11) << query.value(12);
    row << OrderStore::loadWeight(query.value(12), query.value(11));
    row << query.value(13) << query.value(14) << query.value(15);
    row << OrderStore::typedWeights(query.value(16));
    return row;
}

// The joined order rows under a condition the store wrote, newest or oldest first.
QueryCursor openOrders(const QString &where, const QVariantList &values, bool newestFirst)
{
    // ORD_IND breaks ties between orders of the same date, in the same direction as the date.
    const QString order = newestFirst ? QStringLiteral(" ORDER BY Orders.ORD_Date DESC, Orders.ORD_IND DESC")
                                      : QStringLiteral(" ORDER BY Orders.ORD_Date ASC, Orders.ORD_IND ASC");
    return QueryCursor(Sql::exec(QStringLiteral("SELECT ") + SelectColumns + Joins + where + order, values),
                       OrderStore::listColumns(), gridRow);
}

// "S" or "T" for each weight; anything else (an order from elsewhere) is stored as typed.
QString weightSource(const QString &source)
{
    // Only the first two characters count, compared without regard to case; each one that is not
    // "S", or is missing, becomes "T". For example "s" gives "ST", "" gives "TT" and "SX" gives
    // "ST".
    QString cleaned;
    for (int i = 0; i < 2; ++i)
        cleaned += source.mid(i, 1).toUpper() == QLatin1String("S") ? QLatin1Char('S') : QLatin1Char('T');
    return cleaned;
}

// keptDate: an edit may keep a stored date that is not valid (data made elsewhere); the caller then
// checks that it is the stored one.
StoreResult checkOrder(const Order &order, double *number, QVariantList *values, bool keptDate = false)
{
    StoreResult result = TableRecord::parseCode(QStringLiteral("ORD_IND"), order.ORD_IND, number);
    if (!result.ok())
        return result;
    // The entry dialog's "incomplete order" cases.
    if (order.ORD_CUST_Code.trimmed().isEmpty())
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("ORD_CUST_Code"));
    if (order.ORD_Article_Code.trimmed().isEmpty())
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("ORD_Article_Code"));
    // Written as !(x > 0) so that zero, a negative weight and NaN all count as missing.
    if (!(order.ORD_NetWeight > 0))
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("ORD_NetWeight"));
    if (!(order.ORD_FullWeight > 0))
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("ORD_FullWeight"));
    // Each weight then goes through ValueRules::check under its own column name, so the refusal
    // names the weight that failed.
    for (const auto &[column, weight] : {std::pair{QStringLiteral("ORD_NetWeight"), order.ORD_NetWeight},
                                         std::pair{QStringLiteral("ORD_FullWeight"), order.ORD_FullWeight}}) {
        result = ValueRules::check(column, weight);
        if (!result.ok())
            return result;
    }
    // With keptDate, a bad date does not refuse here; update() then accepts it only if a stored
    // row of the same number has exactly that date.
    result = ValueRules::checkDate(QStringLiteral("ORD_Date"), order.ORD_Date.trimmed());
    if (!result.ok() && !keptDate)
        return result;

    const QList<TableRecord::Field> fields = {
        {QStringLiteral("ORD_Date"), order.ORD_Date.trimmed()},
        {QStringLiteral("ORD_Time"), order.ORD_Time.trimmed()},
        {QStringLiteral("ORD_Car_Name"), order.ORD_Car_Name.trimmed()},
        {QStringLiteral("ORD_Car_Type"), order.ORD_Car_Type.trimmed()},
        {QStringLiteral("ORD_Car_P1"), order.ORD_Car_P1.trimmed()},
        {QStringLiteral("ORD_Car_P2"), order.ORD_Car_P2.trimmed()},
        {QStringLiteral("ORD_Car_P3"), order.ORD_Car_P3.trimmed()},
        {QStringLiteral("ORD_Car_P4"), order.ORD_Car_P4.trimmed()},
        {QStringLiteral("ORD_Driver_Name"), order.ORD_Driver_Name.trimmed()},
        {QStringLiteral("ORD_Article_Code"), order.ORD_Article_Code.trimmed()},
        {QStringLiteral("ORD_CUST_Code"), order.ORD_CUST_Code.trimmed()},
        {QStringLiteral("ORD_Target"), order.ORD_Target.trimmed()},
        {QStringLiteral("ORD_WeightSource"), weightSource(order.ORD_WeightSource)},
    };
    QVariantList texts;
    // The texts come back in field order, and the code below reads them by position, so the field
    // list must not be reordered.
    result = TableRecord::toValues(Table, fields, &texts);
    if (!result.ok())
        return result;
    // ORD_IND, date .. driver, article, empty weight, full weight, customer, target, invoiced.
    *values = {*number};
    // texts 0 to 9 are ORD_Date to ORD_Article_Code, 10 is the customer, 11 the target and 12 the
    // weight source. values therefore ends with 17 entries in the order of InsertColumns, and
    // ORD_Invoiced is always written as "FALSE".
    for (int i = 0; i < 10; ++i)
        values->append(texts.at(i));
    *values << order.ORD_NetWeight << order.ORD_FullWeight << texts.at(10) << texts.at(11)
            << QStringLiteral("FALSE") << texts.at(12);
    return StoreResult::done();
}

// Must match the 17 values checkOrder builds, position for position; checkCodes reads the customer
// at 13 and the article at 10.
const QStringList InsertColumns = {
    QStringLiteral("ORD_IND"),         QStringLiteral("ORD_Date"),         QStringLiteral("ORD_Time"),
    QStringLiteral("ORD_Car_Name"),    QStringLiteral("ORD_Car_Type"),     QStringLiteral("ORD_Car_P1"),
    QStringLiteral("ORD_Car_P2"),      QStringLiteral("ORD_Car_P3"),       QStringLiteral("ORD_Car_P4"),
    QStringLiteral("ORD_Driver_Name"), QStringLiteral("ORD_Article_Code"), QStringLiteral("ORD_NetWeight"),
    QStringLiteral("ORD_FullWeight"),  QStringLiteral("ORD_CUST_Code"),    QStringLiteral("ORD_Target"),
    QStringLiteral("ORD_Invoiced"),    QStringLiteral("ORD_WeightSource")};

// Customer and article must exist: an order naming neither would be stored but never listed.
StoreResult checkCodes(const QVariantList &values)
{
    if (!TableRecord::keyExists(QStringLiteral("Customers"), QStringLiteral("CUST_ID"),
                                values.at(13).toDouble()))
        return StoreResult::refuse(StoreResult::NotFound, QStringLiteral("ORD_CUST_Code"));
    if (!TableRecord::keyExists(QStringLiteral("Articles"), QStringLiteral("ARTC_Code"),
                                values.at(10).toDouble()))
        return StoreResult::refuse(StoreResult::NotFound, QStringLiteral("ORD_Article_Code"));
    return StoreResult::done();
}

// Any stored row of the number that an invoice has taken; an order counts as open only when its
// state is exactly "FALSE".
std::optional<QString> invoicedBy(double number)
{
    // Reads every row of the number, so an invoiced duplicate row also blocks update and remove.
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT ORD_Invoiced, ORD_Invoiced_No FROM Orders WHERE ORD_IND = ?"), {number});
    for (const QVariantList &row : rows.rows) {
        if (NumberText::fromValue(row.at(0)) != QLatin1String("FALSE"))
            return NumberText::fromValue(row.at(1));
    }
    return std::nullopt;
}

// The refusal carries the invoice number in detail, so the caller can name the invoice that holds
// the order.
StoreResult refuseInvoiced(const QString &invoiceNo)
{
    StoreResult result = StoreResult::refuse(StoreResult::Invoiced, QStringLiteral("ORD_IND"));
    result.detail = invoiceNo;
    return result;
}

// A stored number that NumberText shows in full: a whole number below 10^15 ("-0" reads as 0).
bool wholeNumber(const QVariant &value, double *number)
{
    // Only numeric types pass; a text cell such as "12000" goes through the slower parse in
    // loadWeight.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        break;
    default:
        return false;
    }
    if (value.isNull())
        return false;
    const double d = value.toDouble();
    // The negated test also rejects NaN and infinities. For example 18000.0 passes, while 12.5 and
    // 1e15 do not; -0.0 comes back as 0.0.
    if (!(std::abs(d) < 1e15) || d != std::floor(d))
        return false;
    *number = d == 0 ? 0.0 : d;
    return true;
}

// Distinct non-blank values of one Orders column. The column name is put into the SQL text, so
// only the fixed names driverNames and carNames pass are used.
QStringList names(const QString &column)
{
    QStringList result;
    QSqlQuery query = Sql::exec(QStringLiteral("SELECT %1 FROM Orders GROUP BY %1").arg(column));
    while (query.next()) {
        const QString name = NumberText::fromValue(query.value(0));
        // Blankness is judged on the trimmed text, but the value is kept as stored.
        if (!name.trimmed().isEmpty())
            result << name;
    }
    // Sorted by Persian collation, ignoring case, instead of keeping the engine's GROUP BY order.
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(result.begin(), result.end(), collator);
    return result;
}

} // namespace

qint64 OrderStore::nextNumber()
{
    return Sql::nextNumber(Table, QStringLiteral("ORD_IND"));
}

std::optional<Order> OrderStore::load(const QString &orderNo)
{
    // A number that is not a valid code gives nullopt before any query runs.
    const std::optional<double> number = TableRecord::codeValue(orderNo);
    if (!number)
        return std::nullopt;
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT * FROM Orders WHERE ORD_IND = ? ORDER BY %1 DESC LIMIT 1").arg(SqlDialect::rowKey(Table)), {*number});
    if (rows.isEmpty())
        return std::nullopt;
    auto text = [&rows](const char *column) {
        return NumberText::fromValue(rows.value(0, QLatin1String(column)));
    };
    Order order;
    order.ORD_IND = text("ORD_IND");
    order.ORD_Date = text("ORD_Date");
    order.ORD_Time = text("ORD_Time");
    order.ORD_Car_Name = text("ORD_Car_Name");
    order.ORD_Car_Type = text("ORD_Car_Type");
    order.ORD_Car_P1 = text("ORD_Car_P1");
    order.ORD_Car_P2 = text("ORD_Car_P2");
    order.ORD_Car_P3 = text("ORD_Car_P3");
    order.ORD_Car_P4 = text("ORD_Car_P4");
    order.ORD_Driver_Name = text("ORD_Driver_Name");
    order.ORD_Article_Code = text("ORD_Article_Code");
    // Weights are read as doubles; every other column as NumberText text.
    order.ORD_NetWeight = rows.value(0, QStringLiteral("ORD_NetWeight")).toDouble();
    order.ORD_FullWeight = rows.value(0, QStringLiteral("ORD_FullWeight")).toDouble();
    order.ORD_CUST_Code = text("ORD_CUST_Code");
    order.ORD_Target = text("ORD_Target");
    order.ORD_Invoiced = text("ORD_Invoiced");
    order.ORD_Invoiced_No = text("ORD_Invoiced_No");
    order.ORD_WeightSource = text("ORD_WeightSource");
    return order;
}

namespace {

// One order's write in the audit trail.
AuditTrail::Change orderChange(double number)
{
    // Keyed by the number's text and covering every row with this ORD_IND. Callers build it before
    // their write and record it after, inside the same transaction.
    return AuditTrail::Change(Table, NumberText::fromDouble(number),
                              {{Table, QStringLiteral("ORD_IND = ?"), {number}}});
}

// Shared by add, addProposed and addFromPending. With takeNextFree, a number already taken moves
// to nextNumber() instead of being refused. A non-zero pendingId names a waiting weighing that
// must still exist; it is removed in the same transaction as the insert.
StoreResult insertNew(const Order &order, bool takeNextFree, QString *storedNumber, qint64 pendingId = 0)
{
    if (StoreResult allowed = Access::checkWrite(); !allowed.ok())
        return allowed;
    double number = 0;
    QVariantList values;
    StoreResult result = checkOrder(order, &number, &values);
    if (!result.ok())
        return result;
    // The code and duplicate checks run inside the transaction, so they see the same data the
    // insert writes into; every return before commit() happens before the insert.
    Transaction transaction;
    result = checkCodes(values);
    if (!result.ok())
        return result;
    if (TableRecord::keyExists(Table, QStringLiteral("ORD_IND"), number)) {
        if (!takeNextFree)
            return StoreResult::refuse(StoreResult::Duplicate, QStringLiteral("ORD_IND"));
        // The unit holds the write lock: no other station can take this one before the commit.
        number = double(OrderStore::nextNumber());
        // values[0] is the ORD_IND slot, so the insert uses the new number.
        values[0] = number;
    }
    // The truck leaves the yard's list with its order, or not at all.
    if (pendingId != 0 && !PendingWeighingStore::exists(pendingId))
        return StoreResult::refuse(StoreResult::NotFound, QStringLiteral("PW_ID"));
    AuditTrail::Change change = orderChange(number);
    TableRecord::insert(Table, InsertColumns, values);
    if (pendingId != 0)
        PendingWeighingStore::removeInside(pendingId);
    change.record();
    transaction.commit();
    // Tells the caller the number actually stored, which differs from the typed one when
    // takeNextFree moved it.
    if (storedNumber)
        *storedNumber = NumberText::fromValue(number);
    return StoreResult::done();
}

} // namespace

StoreResult OrderStore::add(const Order &order)
{
    return insertNew(order, false, nullptr);
}

StoreResult OrderStore::addProposed(const Order &order, QString *storedNumber)
{
    return insertNew(order, true, storedNumber);
}

StoreResult OrderStore::addFromPending(const Order &order, qint64 pendingId, bool proposed, QString *storedNumber)
{
    return insertNew(order, proposed, storedNumber, pendingId);
}

std::optional<Order> OrderStore::lastOfPlate(const QString &p1, const QString &p2, const QString &p3,
                                             const QString &p4)
{
    // Every plate part is required; any blank part gives nullopt without a query.
    const QStringList parts = {p1.trimmed(), p2.trimmed(), p3.trimmed(), p4.trimmed()};
    if (parts.contains(QString()))
        return std::nullopt;
    // The latest order of the plate with a positive ORD_NetWeight, newest date first and then
    // highest number. Only these five fields are filled in the returned Order.
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT ORD_NetWeight, ORD_Car_Type, ORD_Car_Name, ORD_Driver_Name, ORD_Date FROM Orders"
                       " WHERE ORD_Car_P1 = ? AND ORD_Car_P2 = ? AND ORD_Car_P3 = ? AND ORD_Car_P4 = ?"
                       " AND ORD_NetWeight > 0 ORDER BY ORD_Date DESC, ORD_IND DESC LIMIT 1"),
        {parts.at(0), parts.at(1), parts.at(2), parts.at(3)});
    if (rows.isEmpty())
        return std::nullopt;
    Order last;
    last.ORD_NetWeight = rows.value(0, QStringLiteral("ORD_NetWeight")).toDouble();
    last.ORD_Car_Type = NumberText::fromValue(rows.value(0, QStringLiteral("ORD_Car_Type")));
    last.ORD_Car_Name = NumberText::fromValue(rows.value(0, QStringLiteral("ORD_Car_Name")));
    last.ORD_Driver_Name = NumberText::fromValue(rows.value(0, QStringLiteral("ORD_Driver_Name")));
    last.ORD_Date = NumberText::fromValue(rows.value(0, QStringLiteral("ORD_Date")));
    return last;
}

StoreResult OrderStore::update(const Order &order)
{
    if (StoreResult allowed = Access::checkWrite(); !allowed.ok())
        return allowed;
    double number = 0;
    QVariantList values;
    // keptDate is true: an edit may keep an invalid stored date, which is checked below.
    StoreResult result = checkOrder(order, &number, &values, true);
    if (!result.ok())
        return result;
    Transaction transaction;
    result = checkCodes(values);
    if (!result.ok())
        return result;
    // An invalid date passes only when a row of this number already holds exactly that text.
    if (!ValueRules::isDate(order.ORD_Date.trimmed()) &&
        Sql::scalar(QStringLiteral("SELECT 1 FROM Orders WHERE ORD_IND = ? AND ORD_Date = ?"),
                    {number, order.ORD_Date.trimmed()})
            .isNull())
        return StoreResult::refuse(StoreResult::BadDate, QStringLiteral("ORD_Date"));
    // An order an invoice has taken cannot be edited; the refusal names the invoice.
    if (const std::optional<QString> invoice = invoicedBy(number))
        return refuseInvoiced(*invoice);
    AuditTrail::Change change = orderChange(number);
    // Deleting every row of the number and inserting one replaces the order, and also merges
    // duplicate rows of that number into one.
    Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_IND = ?"), {number});
    TableRecord::insert(Table, InsertColumns, values);
    change.record();
    transaction.commit();
    return StoreResult::done();
}

StoreResult OrderStore::remove(const QString &orderNo)
{
    if (StoreResult allowed = Access::checkWrite(); !allowed.ok())
        return allowed;
    double number = 0;
    const StoreResult result = TableRecord::parseCode(QStringLiteral("ORD_IND"), orderNo, &number);
    if (!result.ok())
        return result;
    Transaction transaction;
    // Checked inside the transaction, together with the invoiced state, before the delete.
    if (!TableRecord::keyExists(Table, QStringLiteral("ORD_IND"), number))
        return StoreResult::refuse(StoreResult::NotFound, QStringLiteral("ORD_IND"));
    if (const std::optional<QString> invoice = invoicedBy(number))
        return refuseInvoiced(*invoice);
    AuditTrail::Change change = orderChange(number);
    Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_IND = ?"), {number});
    change.record();
    transaction.commit();
    return StoreResult::done();
}

QStringList OrderStore::driverNames()
{
    return names(QStringLiteral("ORD_Driver_Name"));
}

QStringList OrderStore::carNames()
{
    return names(QStringLiteral("ORD_Car_Name"));
}

// Puts the parts in reverse order, with a dash after the fourth: p1 "12", p2 "A", p3 "345", p4
// "67" gives "67 - 345 A 12". openList's Plate find text builds the same layout in SQL.
QString OrderStore::plateText(const QString &p1, const QString &p2, const QString &p3, const QString &p4)
{
    // Built in one allocation: the order list makes one for every row.
    return p4 % QLatin1String(" - ") % p3 % QLatin1Char(' ') % p2 % QLatin1Char(' ') % p1;
}

// The first character marks the empty weight and the second the full weight; any character other
// than an uppercase "S" counts as typed. A value shorter than two characters gives an empty cell.
// For example "TS" gives the empty-weight text, "ST" the full-weight text and "SS" an empty
// string.
QString OrderStore::typedWeights(const QVariant &weightSource)
{
    const QString source = weightSource.toString();
    if (source.size() < 2)
        return QString();
    const bool empty = source.at(0) != QLatin1Char('S');
    const bool full = source.at(1) != QLatin1Char('S');
    if (empty && full)
        return QStringLiteral("خالی و پر");
    return empty ? QStringLiteral("خالی") : full ? QStringLiteral("پر") : QString();
}

QVariant OrderStore::loadWeight(const QVariant &fullWeight, const QVariant &emptyWeight)
{
    // The order list computes this for every row. Stored whole numbers below 10^15 come back from
    // their text unchanged, so they are subtracted without the trip through text.
    double full = 0;
    double empty = 0;
    // For example, integer cells 30000 and 12000 give 18000 directly; a text or fractional value
    // takes the parse below.
    if (wholeNumber(fullWeight, &full) && wholeNumber(emptyWeight, &empty))
        return full - empty;
    bool fullOk = false;
    bool emptyOk = false;
    full = NumberText::parse(NumberText::fromValue(fullWeight), &fullOk);
    empty = NumberText::parse(NumberText::fromValue(emptyWeight), &emptyOk);
    // If either weight cannot be read, the result is a null double, so the cell stays empty.
    if (!fullOk || !emptyOk)
        return QVariant(QMetaType::fromType<double>());
    return full - empty;
}

const QStringList &OrderStore::listColumns()
{
    // The fifteen cells gridRow builds, in its order; QueryCursor labels the rows with these
    // names.
    static const QStringList columns = {
        QStringLiteral("ORD_IND"),         QStringLiteral("ORD_Date"),       QStringLiteral("ORD_Time"),
        QStringLiteral("ORD_Car_Name"),    QStringLiteral("ORD_Car_Type"),   QStringLiteral("Plate"),
        QStringLiteral("ORD_Driver_Name"), QStringLiteral("ARTC_Name"),      QStringLiteral("ORD_NetWeight"),
        QStringLiteral("ORD_FullWeight"),  QStringLiteral("LoadWeight"),     QStringLiteral("CUST_Name"),
        QStringLiteral("ORD_Invoiced"),    QStringLiteral("ORD_Invoiced_No"), QStringLiteral("TypedWeights")};
    return columns;
}

namespace {

// The orders of a period, newest first; the rowid parts orders that share a date and a number (data
// made elsewhere).
QueryCursor::Statement periodStatement(const QString &columns, const PeriodFilter::Period &period)
{
    // PeriodCondition builds the WHERE clause and its values from the period, over the order date
    // and the customer column.
    const PeriodCondition::Condition condition =
        PeriodCondition::of(period, QStringLiteral("Orders.ORD_Date"), QStringLiteral("Orders.ORD_CUST_Code"));
    QueryCursor::Statement statement;
    statement.columns = columns;
    statement.from = Joins;
    statement.where = QueryCursor::conditionOf(condition.where);
    statement.values = condition.values;
    statement.keys = {QStringLiteral("Orders.ORD_Date"), QStringLiteral("Orders.ORD_IND"),
                      SqlDialect::rowKey(Table)};
    // Descending on all three keys lists the newest orders first.
    statement.descending = true;
    return statement;
}

} // namespace

QueryCursor OrderStore::openList(const PeriodFilter::Period &period)
{
    QueryCursor::Statement statement = periodStatement(SelectColumns, period);
    // Every column sorts on an index of its own (Schema): a click on a million orders shows the first
    // page at once. The customer's name drives the customers' name index, whose rows come in name
    // and rowid order, and each customer's orders come by the (customer, date, number) index: no
    // sort, however many orders a customer has.
    auto column = [](const char *name) { return QStringLiteral("Orders.") + QLatin1String(name); };
    // LoadWeight has no stored column, so it sorts and is searched on this expression.
    const QString load = QStringLiteral("(Orders.ORD_FullWeight - Orders.ORD_NetWeight)");
    statement.sortKeys = {
        {QStringLiteral("ORD_IND"), {column("ORD_IND")}},
        {QStringLiteral("ORD_Date"), {column("ORD_Date"), column("ORD_IND")}},
        {QStringLiteral("ORD_Time"), {column("ORD_Time")}},
        {QStringLiteral("ORD_Car_Name"), {column("ORD_Car_Name")}},
        {QStringLiteral("ORD_Car_Type"), {column("ORD_Car_Type")}},
        // The plate reads from its region code on: "67 - 345 ب 12".
        {QStringLiteral("Plate"), {column("ORD_Car_P4"), column("ORD_Car_P3"), column("ORD_Car_P2"), column("ORD_Car_P1")}},
        {QStringLiteral("ORD_Driver_Name"), {column("ORD_Driver_Name")}},
        // By the article's code, which groups its orders: ordering a million orders by the name of a
        // joined row makes SQLite sort every article's orders anew for each page (seconds).
        {QStringLiteral("ARTC_Name"), {column("ORD_Article_Code")}},
        {QStringLiteral("ORD_NetWeight"), {column("ORD_NetWeight")}},
        {QStringLiteral("ORD_FullWeight"), {column("ORD_FullWeight")}},
        {QStringLiteral("LoadWeight"), {load}},
        {QStringLiteral("CUST_Name"),
         {QStringLiteral("Customers.CUST_Name"), SqlDialect::rowKey(QStringLiteral("Customers")), column("ORD_Date"),
          column("ORD_IND")}},
        {QStringLiteral("ORD_Invoiced"), {column("ORD_Invoiced")}},
        {QStringLiteral("ORD_Invoiced_No"), {column("ORD_Invoiced_No")}},
        {QStringLiteral("TypedWeights"), {column("ORD_WeightSource")}},
    };
    // Numeric columns are searched on the text SqlDialect::wholeNumberText makes of them.
    // TypedWeights has a sort key but no find text, so it cannot be searched.
    auto whole = [](const QString &number) { return SqlDialect::wholeNumberText(number); };
    statement.findTexts = {
        {QStringLiteral("ORD_IND"), whole(column("ORD_IND"))},
        {QStringLiteral("ORD_Date"), column("ORD_Date")},
        {QStringLiteral("ORD_Time"), column("ORD_Time")},
        {QStringLiteral("ORD_Car_Name"), column("ORD_Car_Name")},
        {QStringLiteral("ORD_Car_Type"), column("ORD_Car_Type")},
        {QStringLiteral("Plate"), QStringLiteral("Orders.ORD_Car_P4 || ' - ' || Orders.ORD_Car_P3 || ' ' || "
                                                 "Orders.ORD_Car_P2 || ' ' || Orders.ORD_Car_P1")},
        {QStringLiteral("ORD_Driver_Name"), column("ORD_Driver_Name")},
        {QStringLiteral("ARTC_Name"), QStringLiteral("Articles.ARTC_Name")},
        {QStringLiteral("ORD_NetWeight"), whole(column("ORD_NetWeight"))},
        {QStringLiteral("ORD_FullWeight"), whole(column("ORD_FullWeight"))},
        {QStringLiteral("LoadWeight"), whole(load)},
        {QStringLiteral("CUST_Name"), QStringLiteral("Customers.CUST_Name")},
        {QStringLiteral("ORD_Invoiced"), column("ORD_Invoiced")},
        {QStringLiteral("ORD_Invoiced_No"), column("ORD_Invoiced_No")},
    };
    return QueryCursor(std::move(statement), listColumns(), gridRow);
}

RowSet OrderStore::list(const PeriodFilter::Period &period)
{
    return openList(period).fetchAll();
}

RowSet OrderStore::customerOrders(double customerCode)
{
    // Oldest first. customerOrders and articleOrders both read their whole cursor.
    return openOrders(QStringLiteral(" WHERE Orders.ORD_CUST_Code = ?"), {customerCode}, false).fetchAll();
}

RowSet OrderStore::articleOrders(double articleCode)
{
    return openOrders(QStringLiteral(" WHERE Articles.ARTC_Code = ?"), {articleCode}, false).fetchAll();
}

RowSet OrderStore::customerOrdersForPrint(double customerCode)
{
    // For printing: every column of the three joined tables, oldest first.
    return Sql::rows(QStringLiteral("SELECT *") + Joins +
                         QStringLiteral(" WHERE Orders.ORD_CUST_Code = ?"
                                        " ORDER BY Orders.ORD_Date ASC, Orders.ORD_IND ASC"),
                     {customerCode});
}

RowSet OrderStore::articleOrdersForPrint(double articleCode)
{
    return Sql::rows(QStringLiteral("SELECT *") + Joins +
                         QStringLiteral(" WHERE Articles.ARTC_Code = ?"
                                        " ORDER BY Orders.ORD_Date ASC, Orders.ORD_IND ASC"),
                     {articleCode});
}

RowSet OrderStore::ticketRows(const QString &orderNo)
{
    const std::optional<double> number = TableRecord::codeValue(orderNo);
    // A number that is not a valid code still runs the join with a false condition, which gives
    // the column set and no row.
    if (!number)
        return Sql::rows(QStringLiteral("SELECT *") + Joins + QStringLiteral(" WHERE 0 = 1"));
    // A typed weight is marked on the ticket; an order from before the indicator is not.
    const QString typed = QStringLiteral(" (دستی)");
    // Left joins keep the order on its ticket even when its article or customer is gone. The two
    // CASE columns add the typed marker, bound twice, when the weight source's first or second
    // letter is "T".
    return Sql::rows(
        QStringLiteral("SELECT *,"
                       " CASE WHEN substr(Orders.ORD_WeightSource, 1, 1) = 'T' THEN ? ELSE '' END AS NetWeightTyped,"
                       " CASE WHEN substr(Orders.ORD_WeightSource, 2, 1) = 'T' THEN ? ELSE '' END AS FullWeightTyped"
                       " FROM (Orders LEFT JOIN Articles ON Orders.ORD_Article_Code = Articles.ARTC_Code)"
                       " LEFT JOIN Customers ON Orders.ORD_CUST_Code = Customers.CUST_ID"
                       " WHERE Orders.ORD_IND = ? ORDER BY Orders.ORD_Date DESC, Orders.ORD_IND DESC"),
        {typed, typed, *number});
}

QueryCursor OrderStore::openPrintList(const PeriodFilter::Period &period)
{
    QueryCursor::Statement statement = periodStatement(QStringLiteral("*"), period);
    // Every column of the three tables, under the names the templates use.
    const QString sql = QStringLiteral("SELECT *") + Joins + QStringLiteral(" LIMIT 0");
    return QueryCursor(std::move(statement), Sql::columnNames(Sql::exec(sql).record(), sql));
}

RowSet OrderStore::printRows(const PeriodFilter::Period &period)
{
    return openPrintList(period).fetchAll();
}

namespace {

// The customer-and-flag index finds the few open orders of a busy customer instead of reading all
// of its orders.
const QString OpenOrdersOfCustomer =
    QStringLiteral(" FROM (Orders INNER JOIN Articles ON Orders.ORD_Article_Code = Articles.ARTC_Code)"
                   " INNER JOIN Customers ON Orders.ORD_CUST_Code = Customers.CUST_ID"
                   " WHERE Orders.ORD_CUST_Code = ? AND ") +
    Schema::openOrderCondition();

// "?, ?, ?" for n values.
QString marks(qsizetype n)
{
    // For example n = 3 gives "?, ?, ?". n = 0 would give an empty string; markInvoiced returns
    // early on empty lists and releaseInvoice only calls this for a non-empty list.
    QStringList list;
    for (qsizetype i = 0; i < n; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
}

[[noreturn]] void throwFailed(const QSqlQuery &query)
{
    // Throws DbError with the engine's text, else Qt's text, else a fixed message.
    const QSqlError error = query.lastError();
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw DbError(text.isEmpty() ? QStringLiteral("Database error") : text);
}

} // namespace

OpenOrders OrderStore::openOrdersOf(const QString &customerCode)
{
    OpenOrders result;
    const std::optional<double> code = TableRecord::codeValue(customerCode);
    // A code that is not a number gives an empty result: no lines and no order numbers.
    if (!code)
        return result;
    // One statement for the sums and the numbers: read apart, an order another station saves in
    // between would be marked by the invoice without being billed on it.
    QSqlQuery orders = Sql::exec(
        QStringLiteral("SELECT Orders.ORD_Article_Code, Articles.ARTC_Name, Articles.ARTC_Scale, "
                       "Articles.ARTC_Price, Orders.ORD_FullWeight - Orders.ORD_NetWeight, Orders.ORD_IND") +
            OpenOrdersOfCustomer + QStringLiteral(" ORDER BY Orders.ORD_Article_Code, Orders.ORD_IND"),
        {*code});
    // Lines are keyed by all four values and found by linear search. The orders come sorted by
    // article code, so each article's rows arrive together.
    QList<QVariantList> keys; // per line: article code, name, scale, price, as the lines group them
    while (orders.next()) {
        const QVariantList key = {orders.value(0), orders.value(1), orders.value(2), orders.value(3)};
        qsizetype at = keys.indexOf(key);
        if (at < 0) {
            at = keys.size();
            keys << key;
            OpenOrderLine line;
            line.articleCode = NumberText::fromValue(key.at(0)).trimmed();
            line.articleName = NumberText::fromValue(key.at(1)).trimmed();
            line.articleScale = NumberText::fromValue(key.at(2)).trimmed();
            line.articlePrice = key.at(3);
            // Each new line starts with a null sum, which stays null if none of its orders has a
            // load.
            line.loadSum = QVariant(QMetaType::fromType<double>());
            result.lines << line;
        }
        // An order without either weight adds nothing; a line of such orders only has no sum.
        const QVariant load = orders.value(4);
        QVariant &sum = result.lines[at].loadSum;
        // For example, loads of 18000, null and 5000 for one article give a sum of 23000.
        if (!load.isNull())
            sum = sum.isNull() ? QVariant(load.toDouble()) : QVariant(sum.toDouble() + load.toDouble());
        const double number = orders.value(5).toDouble();
        // Each order number is listed once, even when several rows carry it.
        if (!result.orderNumbers.contains(number))
            result.orderNumbers << number;
    }
    Sql::checkRowsRead(orders);
    // By number, so that orders taken meanwhile are named in order on every engine.
    std::sort(result.orderNumbers.begin(), result.orderNumbers.end());
    return result;
}

int OrderStore::markInvoiced(const QList<double> &orderNumbers, double customerCode,
                             const QList<double> &articleCodes, qint64 invoiceNo)
{
    // Nothing to do without orders or articles; this also keeps marks() from building an empty IN
    // list.
    if (orderNumbers.isEmpty() || articleCodes.isEmpty())
        return 0;
    // One prepared statement for every order: a busy customer's invoice takes hundreds of them.
    const QString sql = QStringLiteral("UPDATE Orders SET ORD_Invoiced = 'TRUE', ORD_Invoiced_No = ? "
                                       "WHERE ORD_IND = ? AND ORD_CUST_Code = ? AND ORD_Invoiced <> 'TRUE' "
                                       "AND ORD_Article_Code IN (%1)")
                            .arg(marks(articleCodes.size()));
    QSqlQuery query;
    const QString number = QString::number(invoiceNo);
    int marked = 0;
    // Each run marks only rows of this customer that are not yet "TRUE" and whose article is one
    // of articleCodes; the invoice number is stored as text. For example, 3 orders and 2 articles
    // run the statement 3 times, with 5 values each.
    for (const double order : orderNumbers) {
        QVariantList values = {number, order, customerCode};
        for (const double article : articleCodes)
            values << article;
        Sql::execKept(query, sql, values);
        // numRowsAffected() returns -1 when the driver cannot tell; qMax keeps that from lowering
        // the count.
        marked += qMax(0, query.numRowsAffected());
    }
    return marked;
}

QList<double> OrderStore::takenMeanwhile(const QList<double> &orderNumbers, double customerCode,
                                         const QList<double> &articleCodes, qint64 invoiceNo)
{
    QList<double> taken;
    if (orderNumbers.isEmpty() || articleCodes.isEmpty())
        return taken;
    // Prepared once and executed for each order number.
    QSqlQuery query(Sql::db());
    if (!query.prepare(QStringLiteral("SELECT ORD_Invoiced, ORD_Invoiced_No, ORD_CUST_Code, ORD_Article_Code "
                                      "FROM Orders WHERE ORD_IND = ?")))
        throwFailed(query);
    const QString number = QString::number(invoiceNo);
    for (const double order : orderNumbers) {
        query.addBindValue(order);
        if (!query.exec())
            throwFailed(query);
        bool found = false;
        bool relevant = false;
        bool open = false;
        while (query.next()) {
            found = true;
            // Another customer's order or article is never marked by this invoice: no conflict.
            if (query.value(2).toDouble() != customerCode || !articleCodes.contains(query.value(3).toDouble()))
                continue;
            relevant = true;
            // A relevant row is open when it is not "TRUE" or already carries this invoice's
            // number, so saving the same invoice again is no conflict.
            open = open || query.value(0).toString() != QLatin1String("TRUE") ||
                   NumberText::fromValue(query.value(1)).trimmed() == number;
        }
        // An order is taken when no row of its number exists any more, or when every relevant row
        // is closed by another invoice. For example, order 40 marked "TRUE" with invoice "7" is
        // taken while this invoice is 9; the same order marked with "9" is not.
        if (!found || (relevant && !open))
            taken << order;
    }
    return taken;
}

int OrderStore::releaseInvoice(qint64 invoiceNo, const QList<double> &keptArticles)
{
    // Reopens the orders that carry this invoice number: ORD_Invoiced goes back to "FALSE" and the
    // number is cleared. An empty keptArticles releases all of them; otherwise orders whose
    // article is kept stay marked.
    QVariantList values = {QString::number(invoiceNo)};
    QString sql = QStringLiteral(
        "UPDATE Orders SET ORD_Invoiced = 'FALSE', ORD_Invoiced_No = '' WHERE ORD_Invoiced_No = ?");
    if (!keptArticles.isEmpty()) {
        // The IS NULL test is needed because NOT IN yields unknown for a NULL article in SQL,
        // which would leave such an order marked.
        sql += QStringLiteral(" AND (ORD_Article_Code IS NULL OR ORD_Article_Code NOT IN (%1))")
                   .arg(marks(keptArticles.size()));
        for (const double article : keptArticles)
            values << article;
    }
    // Returns how many rows were reopened, as the driver reports it.
    return Sql::exec(sql, values).numRowsAffected();
}
