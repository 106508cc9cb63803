// kvserverbench: the yard on a PostgreSQL server as its stations meet it. The order list "All" (first
// screen, and stepped to its end beside psql reading the same statement), one station saving orders,
// and two stations saving at once at a steady rate (each a process of its own, as two PCs are).
//
//   kvserverbench --folder F [--runs N] [--saves N] [--rate R]
//
// F is a program folder whose UserInfo/Database.ini names the server (the yard copied there with
// "KalvorSandInvoice --copy-to-server"). Orders written here carry a marker in ORD_Target and are
// removed again.
#include "BenchHarness.h"
#include "OrderGrid.h"

#include "app/AppFolders.h"
#include "app/DataModule.h"
#include "app/DatabaseSettings.h"
#include "app/DbError.h"
#include "app/ServerBackup.h"
#include "app/Sql.h"
#include "data/InvoiceStore.h"
#include "data/OrderStore.h"
#include "invoices/frmInvoices.h"
#include "data/PeriodCondition.h"
#include "util/NumberText.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

const QString Marker = QStringLiteral("kvserverbench");

struct Spread
{
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(QList<double> samples)
{
    if (samples.isEmpty())
        return {};
    std::sort(samples.begin(), samples.end());
    return {samples.first(), samples.at(samples.size() / 2), samples.last()};
}

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

QString report(const QString &name, const Spread &s, const QString &note = QString())
{
    return QStringLiteral("%1: min %2 ms, median %3 ms, max %4 ms%5")
        .arg(name, ms(s.min), ms(s.median), ms(s.max), note.isEmpty() ? QString() : QStringLiteral(" (") + note + QLatin1Char(')'));
}

template <typename Run>
QList<double> timed(int runs, Run run)
{
    QList<double> samples;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        samples << clock.nsecsElapsed() / 1e6;
    }
    return samples;
}

// psql reading a statement's every row (its own process, so its start is timed too).
double psqlRun(const DatabaseSettings &server, const QString &sql)
{
    QProcess psql;
    psql.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    // The server's own psql, not Debian's wrapper script, whose start alone takes half a second.
    psql.start(ServerBackup::serverProgram(QStringLiteral("psql")), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                                        QStringLiteral("-h"), server.host, QStringLiteral("-p"),
                                        QString::number(server.port), QStringLiteral("-U"), server.user,
                                        QStringLiteral("-d"), server.database, QStringLiteral("-c"), sql});
    if (!psql.waitForFinished(-1) || psql.exitCode() != 0)
        throw DbError(QStringLiteral("psql failed: ") + QString::fromLocal8Bit(psql.readAllStandardError()));
    return clock.nsecsElapsed() / 1e6;
}

Order markedOrder()
{
    const QVariant newest = Sql::scalar(QStringLiteral("SELECT MAX(ORD_IND) FROM Orders WHERE ORD_Invoiced = ?"),
                                        {QStringLiteral("FALSE")});
    const std::optional<Order> order = OrderStore::load(NumberText::fromValue(newest));
    if (!order)
        throw DbError(QStringLiteral("the yard has no open order"));
    Order marked = *order;
    marked.ORD_Target = Marker;
    return marked;
}

// Saves `saves` orders as the order dialog does (the proposed next number; one another station took
// meanwhile becomes the next free one in the same transaction), one every `interval` ms. Returns each
// save's time.
QList<double> saveOrders(int saves, int interval)
{
    const Order order = markedOrder();
    QList<double> samples;
    QElapsedTimer pace;
    pace.start();
    for (int i = 0; i < saves; ++i) {
        QElapsedTimer clock;
        clock.start();
        Order next = order;
        next.ORD_IND = QString::number(OrderStore::nextNumber());
        QString stored;
        const StoreResult result = OrderStore::addProposed(next, &stored);
        if (!result.ok())
            throw DbError(QStringLiteral("the store refused the order (%1)").arg(result.field));
        samples << clock.nsecsElapsed() / 1e6;
        if (interval > 0) {
            const qint64 due = qint64(i + 1) * interval;
            const qint64 wait = due - pace.elapsed();
            if (wait > 0)
                QThread::msleep(wait);
        }
    }
    return samples;
}

void removeMarked()
{
    Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_Target = ?"), {Marker});
}

Bench::Context contextOf(const QString &folder)
{
    Bench::Context context;
    context.programFolder = folder;
    context.today = Sql::scalar(QStringLiteral("SELECT MAX(ORD_Date) FROM Orders")).toString();
    context.year = context.today.left(4).toInt();
    context.orders = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders")).toLongLong();
    const RowSet busiest = Sql::rows(QStringLiteral(
        "SELECT ORD_CUST_Code, COUNT(*) AS n FROM Orders GROUP BY ORD_CUST_Code ORDER BY n DESC LIMIT 1"));
    if (!busiest.isEmpty())
        context.customerCode = busiest.rows.first().at(0).toDouble();
    return context;
}

void listCases(const Bench::Context &context, const DatabaseSettings &server, int runs)
{
    DataGrid grid;
    grid.setColumns(OrderGrid::columns());
    const QString busiest = NumberText::fromDouble(context.customerCode);
    const QList<QPair<QString, QString>> periods = {{PeriodFilter::All, {}},
                                                    {PeriodFilter::ThisYear, {}},
                                                    {PeriodFilter::Today, {}},
                                                    {PeriodFilter::CustomerSelected, busiest}};
    for (const auto &[keyword, first] : periods) {
        const QList<double> samples = timed(runs, [&] {
            OrderGrid::open(&grid, context, keyword, first);
            grid.text(0, 0);
            grid.clear();
        });
        print(report(QStringLiteral("order list %1%2, first screen (openList + up to %3 rows into the grid)")
                         .arg(keyword, first.isEmpty() ? QString() : QStringLiteral(" (busiest customer)"))
                         .arg(OrderGrid::BatchSize),
                     spreadOf(samples)));
    }
    {
        DataGrid invoices;
        invoices.setColumns(TfrmInvoices::gridColumns());
        const QList<double> samples = timed(runs, [&] {
            invoices.setCursor(InvoiceStore::openList(OrderGrid::period(context, PeriodFilter::All)),
                               OrderGrid::BatchSize);
            invoices.text(0, 0);
            invoices.clear();
        });
        print(report(QStringLiteral("invoice list All, first screen (openList + %1 rows into the grid)")
                         .arg(OrderGrid::BatchSize),
                     spreadOf(samples)));
    }

    qint64 rows = 0;
    const int endRuns = qMax(3, runs / 3);
    const QList<double> toEnd = timed(endRuns, [&] {
        OrderGrid::open(&grid, context, PeriodFilter::All, QString());
        rows = OrderGrid::scrollToEnd(&grid);
        grid.clear();
    });
    const PeriodCondition::Condition all =
        PeriodCondition::of(OrderGrid::period(context, PeriodFilter::All), QStringLiteral("Orders.ORD_Date"),
                            QStringLiteral("Orders.ORD_CUST_Code"));
    const QString statement = OrderGrid::listStatement(all.where);
    const QList<double> psql = timed(endRuns, [&] { psqlRun(server, statement); });
    const QList<double> psqlStart = timed(endRuns, [&] { psqlRun(server, QStringLiteral("SELECT 1")); });
    const Spread program = spreadOf(toEnd);
    const Spread raw = spreadOf(psql);
    print(report(QStringLiteral("order list All, stepped to its end (%1 rows)").arg(rows), program));
    print(report(QStringLiteral("psql, the same statement to /dev/null"), raw,
                 QStringLiteral("psql's own start and connection: median %1 ms").arg(ms(spreadOf(psqlStart).median))));
    const double reading = raw.median - spreadOf(psqlStart).median;
    print(QStringLiteral("ratio program / psql (medians): %1; against psql's reading alone (less its start): %2")
              .arg(program.median / raw.median, 0, 'f', 2)
              .arg(reading > 0 ? program.median / reading : 0.0, 0, 'f', 2));
}

void saveCases(const QString &self, const QString &folder, int saves, int rate)
{
    removeMarked();
    const int alone = qMin(saves, 300);
    const Spread one = spreadOf(saveOrders(alone, 0));
    print(report(QStringLiteral("one station, %1 orders saved back to back (nextNumber + addProposed)").arg(alone), one));
    removeMarked();

    // Two stations, each its own process and connection, each `rate` saves a second.
    const int interval = 1000 / rate;
    QList<QProcess *> stations;
    for (int station = 0; station < 2; ++station) {
        auto *process = new QProcess;
        process->start(self, {QStringLiteral("--folder"), folder, QStringLiteral("--station"),
                              QStringLiteral("--saves"), QString::number(saves), QStringLiteral("--interval"),
                              QString::number(interval)});
        stations << process;
    }
    QList<double> samples;
    for (QProcess *process : stations) {
        process->waitForFinished(-1);
        const QList<QByteArray> lines = process->readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            bool ok = false;
            const double value = line.trimmed().toDouble(&ok);
            if (ok)
                samples << value;
        }
        if (process->exitCode() != 0)
            print(QStringLiteral("a station failed: ") + QString::fromLocal8Bit(process->readAllStandardError()));
        delete process;
    }
    const qint64 saved =
        Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders WHERE ORD_Target = ?"), {Marker}).toLongLong();
    const qint64 numbers =
        Sql::scalar(QStringLiteral("SELECT COUNT(DISTINCT ORD_IND) FROM Orders WHERE ORD_Target = ?"), {Marker})
            .toLongLong();
    print(report(QStringLiteral("two stations, each %1 saves a second, %2 saves each").arg(rate).arg(saves),
                 spreadOf(samples),
                 QStringLiteral("%1 orders saved, %2 distinct numbers").arg(saved).arg(numbers)));
    removeMarked();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("program folder naming the server"),
                                          QStringLiteral("folder"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("samples of the list cases"),
                                        QStringLiteral("n"), QStringLiteral("15"));
    const QCommandLineOption savesOption(QStringLiteral("saves"), QStringLiteral("orders each station saves"),
                                         QStringLiteral("n"), QStringLiteral("1200"));
    const QCommandLineOption rateOption(QStringLiteral("rate"), QStringLiteral("saves a second of each station"),
                                        QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption stationOption(QStringLiteral("station"), QStringLiteral("run as one saving station"));
    const QCommandLineOption intervalOption(QStringLiteral("interval"), QStringLiteral("ms between a station's saves"),
                                            QStringLiteral("ms"), QStringLiteral("100"));
    parser.addOptions({folderOption, runsOption, savesOption, rateOption, stationOption, intervalOption});
    parser.process(app);
    const QString folder = parser.value(folderOption);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "kvserverbench: --folder is required\n");
        return 2;
    }
    TDM dataModule;
    DM = &dataModule;
    int code = 0;
    try {
        SetProgramFolder(folder);
        InitAppFolders();
        const DatabaseSettings server = DatabaseSettingsFile::load();
        if (!server.onServer()) {
            std::fprintf(stderr, "kvserverbench: %s names no server\n", qPrintable(DatabaseSettingsFile::path()));
            DM = nullptr;
            return 2;
        }
        ConnectDataBase();
        if (parser.isSet(stationOption)) {
            for (double sample : saveOrders(parser.value(savesOption).toInt(), parser.value(intervalOption).toInt()))
                std::printf("%.3f\n", sample);
        } else {
            const Bench::Context context = contextOf(folder);
            print(QStringLiteral("kvserverbench on %1: %2 orders, today %3")
                      .arg(server.describe())
                      .arg(context.orders)
                      .arg(context.today));
            listCases(context, server, parser.value(runsOption).toInt());
            saveCases(QCoreApplication::applicationFilePath(), folder, parser.value(savesOption).toInt(),
                      parser.value(rateOption).toInt());
        }
    } catch (const DbError &error) {
        std::fprintf(stderr, "kvserverbench: %s\n%s\n", qPrintable(error.text()), qPrintable(error.detail()));
        code = 1;
    }
    DM->close();
    DM = nullptr;
    return code;
}
