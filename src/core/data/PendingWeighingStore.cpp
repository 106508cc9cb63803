#include "data/PendingWeighingStore.h"

#include "app/Access.h"
#include "app/Schema.h"
#include "app/Sql.h"
#include "app/TableRecord.h"
#include "data/OrderStore.h"
#include "util/NumberText.h"
#include "util/ValueRules.h"

namespace {

const QString Table = QStringLiteral("PendingWeighings");

const QStringList Columns = Schema::columnNames(Table);

// A code that is given must name a row; an empty one is filled in on the way out.
StoreResult checkCode(const QString &column, const QString &code, const QString &table, const QString &key,
                      QVariant *value)
{
    if (code.trimmed().isEmpty()) {
        *value = QVariant(QMetaType::fromType<double>());
        return StoreResult::done();
    }
    double number = 0;
    StoreResult result = TableRecord::parseCode(column, code, &number);
    if (!result.ok())
        return result;
    if (!TableRecord::keyExists(table, key, number))
        return StoreResult::refuse(StoreResult::NotFound, column);
    *value = number;
    return StoreResult::done();
}

} // namespace

StoreResult PendingWeighingStore::add(const PendingWeighing &w, qint64 *id)
{
    if (StoreResult allowed = Access::checkWrite(); !allowed.ok())
        return allowed;
    if ((w.p1 + w.p2 + w.p3 + w.p4).trimmed().isEmpty())
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("PW_Car_P1"));
    if (!(w.emptyWeight > 0))
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("PW_EmptyWeight"));
    StoreResult result = ValueRules::check(QStringLiteral("ORD_NetWeight"), w.emptyWeight);
    if (!result.ok())
        return StoreResult::refuse(result.status, QStringLiteral("PW_EmptyWeight"));
    result = ValueRules::checkDate(QStringLiteral("PW_Date"), w.date.trimmed());
    if (!result.ok())
        return result;
    QVariantList texts;
    result = TableRecord::toValues(Table,
                                   {{QStringLiteral("PW_Date"), w.date.trimmed()},
                                    {QStringLiteral("PW_Time"), w.time.trimmed()},
                                    {QStringLiteral("PW_Car_Name"), w.carName.trimmed()},
                                    {QStringLiteral("PW_Car_Type"), w.carType.trimmed()},
                                    {QStringLiteral("PW_Car_P1"), w.p1.trimmed()},
                                    {QStringLiteral("PW_Car_P2"), w.p2.trimmed()},
                                    {QStringLiteral("PW_Car_P3"), w.p3.trimmed()},
                                    {QStringLiteral("PW_Car_P4"), w.p4.trimmed()},
                                    {QStringLiteral("PW_Driver_Name"), w.driverName.trimmed()},
                                    {QStringLiteral("PW_Target"), w.target.trimmed()}},
                                   &texts);
    if (!result.ok())
        return result;
    Transaction transaction;
    QVariant customer;
    QVariant article;
    result = checkCode(QStringLiteral("PW_CUST_Code"), w.customerCode, QStringLiteral("Customers"),
                       QStringLiteral("CUST_ID"), &customer);
    if (!result.ok())
        return result;
    result = checkCode(QStringLiteral("PW_Article_Code"), w.articleCode, QStringLiteral("Articles"),
                       QStringLiteral("ARTC_Code"), &article);
    if (!result.ok())
        return result;
    const qint64 next = Sql::scalar(QStringLiteral("SELECT COALESCE(MAX(PW_ID), 0) + 1 FROM PendingWeighings")).toLongLong();
    QVariantList values = {double(next)};
    for (int i = 0; i < 9; ++i)
        values << texts.at(i);
    values << customer << article << w.emptyWeight
           << (w.emptyTaken ? QStringLiteral("S") : QStringLiteral("T")) << texts.at(9);
    TableRecord::insert(Table, Columns, values);
    if (!transaction.commit())
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("PW_ID"));
    if (id)
        *id = next;
    return StoreResult::done();
}

std::optional<PendingWeighing> PendingWeighingStore::load(qint64 id)
{
    const RowSet rows = Sql::rows(QStringLiteral("SELECT * FROM PendingWeighings WHERE PW_ID = ?"), {double(id)});
    if (rows.isEmpty())
        return std::nullopt;
    auto text = [&rows](const char *column) { return NumberText::fromValue(rows.value(0, QLatin1String(column))); };
    PendingWeighing w;
    w.id = id;
    w.date = text("PW_Date");
    w.time = text("PW_Time");
    w.carName = text("PW_Car_Name");
    w.carType = text("PW_Car_Type");
    w.p1 = text("PW_Car_P1");
    w.p2 = text("PW_Car_P2");
    w.p3 = text("PW_Car_P3");
    w.p4 = text("PW_Car_P4");
    w.driverName = text("PW_Driver_Name");
    w.customerCode = text("PW_CUST_Code");
    w.articleCode = text("PW_Article_Code");
    w.emptyWeight = rows.value(0, QStringLiteral("PW_EmptyWeight")).toDouble();
    w.emptyTaken = text("PW_WeightSource") == QLatin1String("S");
    w.target = text("PW_Target");
    return w;
}

StoreResult PendingWeighingStore::remove(qint64 id)
{
    if (StoreResult allowed = Access::checkWrite(); !allowed.ok())
        return allowed;
    Transaction transaction;
    if (!exists(id))
        return StoreResult::refuse(StoreResult::NotFound, QStringLiteral("PW_ID"));
    removeInside(id);
    transaction.commit();
    return StoreResult::done();
}

bool PendingWeighingStore::exists(qint64 id)
{
    return !Sql::scalar(QStringLiteral("SELECT 1 FROM PendingWeighings WHERE PW_ID = ?"), {double(id)}).isNull();
}

void PendingWeighingStore::removeInside(qint64 id)
{
    Sql::exec(QStringLiteral("DELETE FROM PendingWeighings WHERE PW_ID = ?"), {double(id)});
}

const QStringList &PendingWeighingStore::listColumns()
{
    static const QStringList columns = {
        QStringLiteral("PW_ID"),          QStringLiteral("PW_Date"),  QStringLiteral("PW_Time"),
        QStringLiteral("Plate"),          QStringLiteral("PW_Car_Name"), QStringLiteral("PW_Driver_Name"),
        QStringLiteral("CUST_Name"),      QStringLiteral("ARTC_Name"), QStringLiteral("PW_EmptyWeight")};
    return columns;
}

RowSet PendingWeighingStore::list()
{
    QSqlQuery query = Sql::exec(QStringLiteral(
        "SELECT p.PW_ID, p.PW_Date, p.PW_Time, p.PW_Car_P1, p.PW_Car_P2, p.PW_Car_P3, p.PW_Car_P4, p.PW_Car_Name,"
        " p.PW_Driver_Name, c.CUST_Name, a.ARTC_Name, p.PW_EmptyWeight"
        " FROM (PendingWeighings p LEFT JOIN Customers c ON p.PW_CUST_Code = c.CUST_ID)"
        " LEFT JOIN Articles a ON p.PW_Article_Code = a.ARTC_Code ORDER BY p.PW_ID"));
    RowSet rows;
    rows.columns = listColumns();
    while (query.next()) {
        auto text = [&query](int i) { return NumberText::fromValue(query.value(i)); };
        rows.rows.append(QVariantList{query.value(0), query.value(1), query.value(2),
                                      OrderStore::plateText(text(3), text(4), text(5), text(6)), query.value(7),
                                      query.value(8), query.value(9), query.value(10), query.value(11)});
    }
    Sql::checkRowsRead(query);
    return rows;
}
