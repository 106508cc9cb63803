// The audit trail: what it adds to an order save (OrderStore::update with the trail against the same
// save with the trail off, median over 1,000 saves each), and the trail's list screen on a trail of
// one row per order of the yard (AuditStore::openList into a DataGrid, first screen). The trail the
// second case needs is written by its prepare (one row per order, chained) and removed again by its
// finish, so every run meets the yard as generated.
#include "BenchHarness.h"
#include "RawSqlite.h"

#include "app/AuditTrail.h"
#include "app/DbError.h"
#include "app/Sql.h"
#include "audit/frmAuditTrail.h"
#include "data/AuditStore.h"
#include "data/OrderStore.h"
#include "util/NumberText.h"
#include "widgets/grid/DataGrid.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace {

// Written into ORD_Target of the order the save case adds, so prepare and finish can delete
// exactly that order, including one left behind by an earlier run.
const QString Marker = QStringLiteral("kvbench-audit");
// Rows of the grid's first screen, and also the limit the raw read uses, so both sides read the
// same count.
constexpr int PageRows = 200;

// Turns a refused store result into a DbError naming the refused field, so a refusal stops the
// case instead of timing a save that did nothing.
void check(const StoreResult &result)
{
    if (!result.ok())
        throw DbError(QStringLiteral("the store refused the order (%1)").arg(result.field));
}

// COALESCE gives 0 on an empty trail; callers keep the value as the mark above which bench rows
// are removed.
qint64 lastTrailRow()
{
    return Sql::scalar(QStringLiteral("SELECT COALESCE(MAX(AUD_ID), 0) FROM AuditTrail")).toLongLong();
}

// Rows the bench wrote into the trail: removed, as every case leaves the yard as it found it.
void removeTrailAfter(qint64 id)
{
    // Deletes every row above the mark taken before the case wrote anything, so rows from prepare
    // and from each timed save all go.
    Sql::exec(QStringLiteral("DELETE FROM AuditTrail WHERE AUD_ID > ?"), {double(id)});
}

// One trail row per order of the yard, as its first save would have left it, chained.
void writeTrailOfOrders()
{
    // All inserts are committed together at the end, not row by row.
    Transaction transaction;
    QSqlQuery orders = Sql::exec(QStringLiteral(
        "SELECT ORD_IND, ORD_Date, ORD_Time, ORD_CUST_Code, ORD_Article_Code, ORD_NetWeight, ORD_FullWeight "
        "FROM Orders ORDER BY ORD_IND"));
    QSqlQuery insert;
    const QString sql = QStringLiteral(
        "INSERT INTO AuditTrail (AUD_ID, AUD_Date, AUD_Time, AUD_User, AUD_Station, AUD_Table, AUD_Key, AUD_Action, "
        "AUD_Old, AUD_New, AUD_Hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The chain continues from the hash of the trail's newest row, so the rows written here extend
    // the existing chain.
    QByteArray previous = Sql::scalar(QStringLiteral("SELECT AUD_Hash FROM AuditTrail ORDER BY AUD_ID DESC LIMIT 1"))
                              .toString()
                              .toLatin1();
    // Ids continue after the highest existing AUD_ID; with a trail ending at 40, the first order
    // gets 41.
    qint64 id = lastTrailRow();
    while (orders.next()) {
        QJsonObject values;
        values.insert(QStringLiteral("ORD_IND"), qint64(orders.value(0).toDouble()));
        values.insert(QStringLiteral("ORD_Date"), orders.value(1).toString());
        values.insert(QStringLiteral("ORD_Time"), orders.value(2).toString());
        values.insert(QStringLiteral("ORD_CUST_Code"), qint64(orders.value(3).toDouble()));
        values.insert(QStringLiteral("ORD_Article_Code"), qint64(orders.value(4).toDouble()));
        values.insert(QStringLiteral("ORD_NetWeight"), orders.value(5).toDouble());
        values.insert(QStringLiteral("ORD_FullWeight"), orders.value(6).toDouble());
        // The row's columns in insert order, without the hash, which is computed from them; the
        // old value is empty because an insert has none.
        const QStringList fields = {QString::number(++id),
                                    orders.value(1).toString(),
                                    orders.value(2).toString(),
                                    QStringLiteral("admin"),
                                    QStringLiteral("station-1"),
                                    QStringLiteral("Orders"),
                                    NumberText::fromValue(orders.value(0)),
                                    AuditTrail::insertAction(),
                                    QString(),
                                    QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact))};
        // Each hash covers the previous hash and this row's fields, and becomes the previous hash
        // for the next row.
        previous = AuditTrail::rowHash(previous, fields);
        // The id is bound as a number while fields holds it as text for the hash; the other fields
        // follow, with the hash last, filling the eleven placeholders.
        QVariantList bound{double(id)};
        for (int i = 1; i < fields.size(); ++i)
            bound << fields.at(i);
        bound << QString::fromLatin1(previous);
        Sql::execKept(insert, sql, bound);
    }
    Sql::checkRowsRead(orders);
    transaction.commit();
}

// Shared by the save case's lambdas: the marked copy that program and raw save again, and the
// trail mark that finish deletes above.
struct SaveState
{
    Order order;
    qint64 trailBefore = 0;
};

// Shared by the list case's lambdas: the grid filled on each run, and the trail mark taken before
// the trail is written.
struct ListState
{
    std::unique_ptr<DataGrid> grid;
    qint64 trailBefore = 0;
};

// State is held through shared_ptrs captured by value, because the lambdas outlive this function.
Bench::Register cases(19, "audit", [](const Bench::Context &context) {
    QList<Bench::Case> list;

    auto save = std::make_shared<SaveState>();
    Bench::Case trail;
    trail.name = QStringLiteral("save an open order again with the audit trail (OrderStore::update)");
    trail.prepare = [save] {
        // Clears any marked order from an unfinished earlier run before adding a new one.
        Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_Target = ?"), {Marker});
        // The newest uninvoiced order serves as the template for the saved copy.
        const QVariant newest = Sql::scalar(
            QStringLiteral("SELECT MAX(ORD_IND) FROM Orders WHERE ORD_Invoiced = ?"), {QStringLiteral("FALSE")});
        const std::optional<Order> order = OrderStore::load(NumberText::fromValue(newest));
        if (!order)
            throw DbError(QStringLiteral("the yard has no open order"));
        save->order = *order;
        save->order.ORD_Target = Marker;
        // A fresh number makes the copy a new order rather than the template itself; the trail
        // mark is taken before add, so add's own trail row is removed as well.
        save->order.ORD_IND = QString::number(OrderStore::nextNumber());
        save->trailBefore = lastTrailRow();
        check(OrderStore::add(save->order));
    };
    trail.program = [save] {
        check(OrderStore::update(save->order));
        return qint64(1);
    };
    // The same save with the trail off, in place of a raw statement.
    trail.raw = [save] {
        // Recording is off only around the save; the catch turns it back on before rethrowing, so
        // a failed save does not leave later cases unrecorded.
        AuditTrail::setRecording(false);
        try {
            check(OrderStore::update(save->order));
        } catch (...) {
            AuditTrail::setRecording(true);
            throw;
        }
        AuditTrail::setRecording(true);
        return qint64(1);
    };
    trail.finish = [save] {
        Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_Target = ?"), {Marker});
        removeTrailAfter(save->trailBefore);
    };
    trail.runs = 1000;
    trail.note = QStringLiteral("raw: the same OrderStore::update with the trail off; both commit with synchronous FULL");
    list << trail;

    auto shown = std::make_shared<ListState>();
    Bench::Case first;
    first.name = QStringLiteral("audit trail of one row per order, first screen (AuditStore::openList + %1 rows into "
                                "DataGrid)")
                     .arg(PageRows);
    // The mark is taken before the rows are written, so finish removes exactly those rows.
    first.prepare = [shown] {
        shown->trailBefore = lastTrailRow();
        writeTrailOfOrders();
        shown->grid = std::make_unique<DataGrid>();
        shown->grid->setColumns(TfrmAuditTrail::gridColumns());
    };
    first.program = [shown] {
        // Each run builds a fresh cursor and fills the grid; the row count is returned as the
        // case's figure.
        shown->grid->setCursor(AuditStore::openList(PeriodFilter::Period{}, {}), PageRows);
        return qint64(shown->grid->rowCount());
    };
    // Reads the same columns in the same newest-first order, without the hash, on a connection
    // opened for each run.
    first.raw = [context] {
        RawSqlite raw(context.databaseFile);
        return raw.readAll(QStringLiteral("SELECT AUD_ID, AUD_Date, AUD_Time, AUD_User, AUD_Station, AUD_Table, "
                                          "AUD_Key, AUD_Action, AUD_Old, AUD_New FROM AuditTrail ORDER BY AUD_ID DESC, "
                                          "rowid DESC"),
                           {}, PageRows);
    };
    // Emptying the grid between runs makes each run fill it anew.
    first.cleanup = [shown] { shown->grid->clear(); };
    first.finish = [shown] {
        shown->grid.reset();
        removeTrailAfter(shown->trailBefore);
    };
    first.runs = 21;
    first.note = QStringLiteral("raw: the first %1 rows, connection opened each run").arg(PageRows);
    list << first;
    return list;
});

} // namespace
