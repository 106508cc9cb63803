// Saving one order as the entry dialog does: a new order under the next number (OrderStore::add) and
// an existing one saved again (OrderStore::update: delete and insert in one transaction), each beside
// the same statements on a read-write raw connection. Every order written here carries a marker in
// ORD_Target and is removed again, so the yard stays as generated.
#include "BenchHarness.h"
#include "RawSqlite.h"

#include "app/DbError.h"
#include "app/Sql.h"
#include "data/OrderStore.h"
#include "util/NumberText.h"

#include <memory>

namespace {

const QString Marker = QStringLiteral("kvbench");

const QString Insert = QStringLiteral(
    "INSERT INTO Orders (ORD_IND, ORD_Date, ORD_Time, ORD_Car_Name, ORD_Car_Type, ORD_Car_P1, ORD_Car_P2, "
    "ORD_Car_P3, ORD_Car_P4, ORD_Driver_Name, ORD_Article_Code, ORD_NetWeight, ORD_FullWeight, "
    "ORD_CUST_Code, ORD_Target, ORD_Invoiced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The values OrderStore binds for an order (numbers as numbers).
QVariantList insertValues(const Order &o)
{
    return {o.ORD_IND.toDouble(),
            o.ORD_Date,
            o.ORD_Time,
            o.ORD_Car_Name,
            o.ORD_Car_Type,
            o.ORD_Car_P1,
            o.ORD_Car_P2,
            o.ORD_Car_P3,
            o.ORD_Car_P4,
            o.ORD_Driver_Name,
            o.ORD_Article_Code.toDouble(),
            o.ORD_NetWeight,
            o.ORD_FullWeight,
            o.ORD_CUST_Code.toDouble(),
            o.ORD_Target,
            QStringLiteral("FALSE")};
}

void removeMarked()
{
    Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_Target = ?"), {Marker});
}

void check(const StoreResult &result)
{
    if (!result.ok())
        throw DbError(QStringLiteral("the store refused the order (%1)").arg(result.field));
}

struct State
{
    Order order; // the newest open order of the yard, marked
    std::unique_ptr<RawSqlite> raw;
};

Bench::Register cases(17, "orders", [](const Bench::Context &context) {
    auto state = std::make_shared<State>();
    auto prepare = [state, context] {
        removeMarked(); // what a run that failed left behind
        const QVariant newest =
            Sql::scalar(QStringLiteral("SELECT MAX(ORD_IND) FROM Orders WHERE ORD_Invoiced = ?"),
                        {QStringLiteral("FALSE")});
        const std::optional<Order> order = OrderStore::load(NumberText::fromValue(newest));
        if (!order)
            throw DbError(QStringLiteral("the yard has no open order"));
        state->order = *order;
        state->order.ORD_Target = Marker;
        state->order.ORD_IND = QString::number(OrderStore::nextNumber());
        state->raw = std::make_unique<RawSqlite>(context.databaseFile, RawSqlite::ReadWrite);
    };
    auto finish = [state] {
        state->raw.reset();
        removeMarked();
    };

    QList<Bench::Case> list;
    Bench::Case add;
    add.name = QStringLiteral("save a new order (OrderStore::nextNumber + OrderStore::add)");
    add.prepare = prepare;
    add.program = [state] {
        Order order = state->order;
        order.ORD_IND = QString::number(OrderStore::nextNumber());
        check(OrderStore::add(order));
        return qint64(1);
    };
    add.raw = [state] {
        state->raw->exec(Insert, insertValues(state->order));
        return qint64(1);
    };
    add.cleanup = removeMarked;
    add.rawCleanup = [state] {
        state->raw->exec(QStringLiteral("DELETE FROM Orders WHERE ORD_Target = ?"), {Marker});
    };
    add.finish = finish;
    add.runs = 21;
    add.note = QStringLiteral("raw: the INSERT alone; both commit with synchronous FULL");
    list << add;

    Bench::Case update;
    update.name = QStringLiteral("save an open order again (OrderStore::update)");
    update.prepare = [state, prepare] {
        prepare();
        check(OrderStore::add(state->order));
    };
    update.program = [state] {
        check(OrderStore::update(state->order));
        return qint64(1);
    };
    update.raw = [state] {
        RawSqlite &raw = *state->raw;
        raw.exec(QStringLiteral("BEGIN"));
        raw.exec(QStringLiteral("DELETE FROM Orders WHERE ORD_IND = ?"), {state->order.ORD_IND.toDouble()});
        raw.exec(Insert, insertValues(state->order));
        raw.exec(QStringLiteral("COMMIT"));
        return qint64(1);
    };
    update.finish = finish;
    update.runs = 21;
    update.note = QStringLiteral("raw: DELETE and INSERT in one transaction");
    list << update;
    return list;
});

} // namespace
