// The order list as the order list screen shows it: OrderStore::openList gives a cursor, and the grid
// (DataGrid::setRowSource) takes its rows in batches, the first batch at once. Two figures per period:
// the first screen (cursor opened, first batch in the model) and the complete list (every batch in
// the model), each beside the same statement on raw SQLite.
#include "BenchHarness.h"
#include "OrderGrid.h"
#include "RawSqlite.h"

#include "app/Sql.h"
#include "data/OrderStore.h"
#include "widgets/DataGrid.h"
#include "util/NumberText.h"
#include "util/PeriodFilter.h"

#include <QHeaderView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace {

struct Period
{
    QString label;
    QString keyword;
    QString first;
};

// The store's statement for a period, for the raw side and the plain QSqlQuery loop.
struct Statement
{
    QString sql;
    QVariantList values;
};

Statement statementOf(const Bench::Context &context, const Period &period)
{
    const PeriodFilter::Condition condition =
        PeriodFilter::condition(period.keyword, OrderGrid::today(context), period.first, QString(),
                                QStringLiteral("Orders.ORD_Date"), QStringLiteral("Orders.ORD_CUST_Code"));
    return {OrderGrid::listStatement(condition.where), condition.values};
}

// Every batch into the model, as scrolling to the end (or a search) does.
qint64 fetchRest(DataGrid *grid)
{
    RowTableModel *model = grid->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    return grid->rowCount();
}

QString memoryPerRow(const Bench::Context &context, const Period &period)
{
    DataGrid grid;
    grid.setColumns(OrderGrid::columns());
    const qint64 before = Bench::residentBytes();
    OrderGrid::open(&grid, context, period.keyword, period.first);
    const qint64 rows = fetchRest(&grid);
    const qint64 after = Bench::residentBytes();
    return QStringLiteral("%1 bytes per row (%2 MB for %3 rows of %4 fields in the grid model)")
        .arg(rows ? double(after - before) / rows : 0, 0, 'f', 0)
        .arg((after - before) / 1048576.0, 0, 'f', 0)
        .arg(rows)
        .arg(OrderStore::listColumns().size());
}

Bench::Register cases(15, "orders", [](const Bench::Context &context) {
    auto raw = std::make_shared<RawSqlite>(context.databaseFile);
    // One grid for every case, as the order list screen keeps one; made in the first case's prepare.
    auto grid = std::make_shared<std::unique_ptr<DataGrid>>();
    auto makeGrid = [grid] {
        if (!*grid) {
            *grid = std::make_unique<DataGrid>();
            (*grid)->setColumns(OrderGrid::columns());
        }
    };
    auto release = [grid] { (*grid)->clear(); }; // drops the rows and closes the cursor

    const QString busiest = NumberText::fromDouble(context.customerCode);
    const QString median = NumberText::fromDouble(context.typicalCustomerCode);
    struct Timed
    {
        Period period;
        int firstRuns;
        int completeRuns;
    };
    const QList<Timed> periods = {
        {{QStringLiteral("All"), PeriodFilter::All, {}}, 21, 5},
        {{QStringLiteral("ThisYear"), PeriodFilter::ThisYear, {}}, 21, 7},
        {{QStringLiteral("SecondSeason"), PeriodFilter::SecondSeason, {}}, 21, 9},
        {{QStringLiteral("Today"), PeriodFilter::Today, {}}, 21, 15},
        {{QStringLiteral("CustomerSelected, busiest customer"), PeriodFilter::CustomerSelected, busiest},
         15,
         15},
        {{QStringLiteral("CustomerSelected, median customer"), PeriodFilter::CustomerSelected, median},
         21,
         21},
    };

    QList<Bench::Case> list;
    for (const Timed &t : periods) {
        const Period period = t.period;
        const Statement s = statementOf(context, period);

        Bench::Case first;
        first.name = QStringLiteral("order list %1, first screen (openList + %2 rows into DataGrid)")
                         .arg(period.label)
                         .arg(OrderGrid::BatchSize);
        first.program = [grid, context, period] {
            OrderGrid::open(grid->get(), context, period.keyword, period.first);
            return qint64((*grid)->rowCount());
        };
        first.raw = [raw, s] { return raw->readAll(s.sql, s.values, OrderGrid::BatchSize); };
        first.runs = t.firstRuns;
        first.prepare = makeGrid;
        first.cleanup = release;
        first.note = QStringLiteral("raw: the first %1 rows").arg(OrderGrid::BatchSize);
        list << first;

        Bench::Case complete;
        complete.name =
            QStringLiteral("order list %1, complete (openList + every batch into DataGrid)").arg(period.label);
        complete.program = [grid, context, period] {
            OrderGrid::open(grid->get(), context, period.keyword, period.first);
            return fetchRest(grid->get());
        };
        complete.raw = [raw, s] { return raw->readAll(s.sql, s.values); };
        complete.loop = [s] { return Bench::qtLoop(s.sql, s.values); };
        complete.runs = t.completeRuns;
        complete.prepare = makeGrid;
        complete.cleanup = release;
        // A run of seconds needs no warm-up.
        complete.warmUp = period.keyword != PeriodFilter::All;
        list << complete;
    }

    // What touches every row of a list whose first screen is showing: a header click sorts (the grid
    // loads the rest first), the find bar searches. For "All" that is every order of the yard.
    const Period all{QStringLiteral("All"), PeriodFilter::All, {}};
    const Statement allRows = statementOf(context, all);
    struct Action
    {
        QString label;
        int column; // the grid column clicked (sort) or -1 (find)
        QString orderBy;
    };
    const QList<Action> actions = {
        {QStringLiteral("sorted by a header click on the driver (text)"), 6,
         QStringLiteral("ORD_Driver_Name")},
        {QStringLiteral("sorted by a header click on the load (number)"), 10,
         QStringLiteral("ORD_FullWeight - ORD_NetWeight")},
        {QStringLiteral("searched for a text it does not hold (find bar)"), -1, {}},
    };
    for (const Action &action : actions) {
        Bench::Case c;
        c.name = QStringLiteral("order list All, %1").arg(action.label);
        c.program = [grid, context, all, action] {
            DataGrid *g = grid->get();
            OrderGrid::open(g, context, all.keyword, all.first);
            if (action.column >= 0)
                Q_EMIT g->view()->horizontalHeader()->sectionClicked(action.column);
            else
                g->findNext(QStringLiteral("کلمه‌ای که نیست"));
            return qint64(g->rowCount());
        };
        Statement sorted = allRows;
        if (!action.orderBy.isEmpty())
            sorted.sql.replace(QStringLiteral("ORDER BY Orders.ORD_Date DESC, Orders.ORD_IND DESC"),
                               QStringLiteral("ORDER BY ") + action.orderBy);
        c.raw = [raw, sorted] { return raw->readAll(sorted.sql, sorted.values); };
        c.runs = 3;
        c.warmUp = false;
        c.prepare = makeGrid;
        c.cleanup = release;
        c.note = action.orderBy.isEmpty() ? QStringLiteral("raw: the complete list")
                                          : QStringLiteral("raw: the list sorted in SQL");
        list << c;

        // The order list screen reads every batch in the background right after the first screen,
        // so a later click finds the rows there: the sort (or search) alone.
        Bench::Case loaded = c;
        loaded.name = QStringLiteral("order list All read to the end, %1").arg(action.label);
        loaded.program = [grid, action] {
            DataGrid *g = grid->get();
            if (action.column >= 0)
                Q_EMIT g->view()->horizontalHeader()->sectionClicked(action.column);
            else
                g->findNext(QStringLiteral("کلمه‌ای که نیست"));
            return qint64(g->rowCount());
        };
        loaded.prepare = [makeGrid, grid, context, all] {
            makeGrid();
            OrderGrid::open(grid->get(), context, all.keyword, all.first);
            fetchRest(grid->get());
        };
        loaded.cleanup = {};
        loaded.finish = release;
        list << loaded;
    }

    for (const Period &period : {Period{QStringLiteral("All"), PeriodFilter::All, {}},
                                 Period{QStringLiteral("ThisYear"), PeriodFilter::ThisYear, {}}}) {
        Bench::Case memory;
        memory.name = QStringLiteral("memory, order list %1 complete in DataGrid").arg(period.label);
        memory.figure = [context, period] { return memoryPerRow(context, period); };
        list << memory;
    }
    return list;
});

} // namespace
