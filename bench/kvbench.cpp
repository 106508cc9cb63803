// kvbench: times the program's own code paths on the synthetic yard, each beside the raw SQLite
// time of the same statement. Generate the yard first with kvyardgen (see bench/README.md).
#include "BenchHarness.h"

#include "app/AppFolders.h"
#include "app/DataModule.h"
#include "app/DbError.h"
#include "app/Sql.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

#ifndef KV_PROGRAM_FILE
#define KV_PROGRAM_FILE ""
#endif

namespace {

void print(const QString &text)
{
    std::fprintf(stdout, "%s\n", qPrintable(text));
    std::fflush(stdout);
}

QString ms(double value)
{
    if (value < 0)
        return QStringLiteral("-");
    return QString::number(value, 'f', value < 10 ? 3 : value < 1000 ? 1 : 0);
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds per call of one sample.
double sample(const Bench::Path &path, int repeat, qint64 *rows, const std::function<void()> &cleanup)
{
    double total = 0;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        *rows = path();
        total += timer.nsecsElapsed() / 1e6;
        if (cleanup)
            cleanup();
    }
    return total / repeat;
}

Bench::Context makeContext(const QString &programFolder)
{
    Bench::Context context;
    context.programFolder = programFolder;
    context.databaseFile = DataBasePath + DataBaseName + QStringLiteral(".accdb");
    context.benchFolder = QCoreApplication::applicationDirPath();
    context.programFile = QStringLiteral(KV_PROGRAM_FILE);
    context.orders = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders")).toLongLong();
    // The data ends on a holiday as often as not: "today" is the busiest of its last days.
    const RowSet lastDays = Sql::rows(QStringLiteral(
        "SELECT ORD_Date, COUNT(*) FROM Orders GROUP BY ORD_Date ORDER BY ORD_Date DESC LIMIT 7"));
    qint64 best = -1;
    for (const QVariantList &row : lastDays.rows) {
        if (row.at(1).toLongLong() > best) {
            best = row.at(1).toLongLong();
            context.today = row.at(0).toString();
        }
    }
    context.year = context.today.left(4).toInt();
    const RowSet busiest = Sql::rows(QStringLiteral(
        "SELECT ORD_CUST_Code, COUNT(*) AS n FROM Orders GROUP BY ORD_CUST_Code ORDER BY n DESC LIMIT 1"));
    if (!busiest.isEmpty()) {
        context.customerCode = busiest.rows.first().at(0).toDouble();
        context.customerOrders = busiest.rows.first().at(1).toLongLong();
    }
    const RowSet typical = Sql::rows(
        QStringLiteral("SELECT ORD_CUST_Code, COUNT(*) AS n FROM Orders GROUP BY ORD_CUST_Code ORDER BY n "
                       "LIMIT 1 OFFSET (SELECT COUNT(DISTINCT ORD_CUST_Code) FROM Orders) / 2"));
    if (!typical.isEmpty()) {
        context.typicalCustomerCode = typical.rows.first().at(0).toDouble();
        context.typicalCustomerOrders = typical.rows.first().at(1).toLongLong();
    }
    return context;
}

QList<Bench::Case> allCases(const Bench::Context &context)
{
    QList<Bench::Case> cases;
    for (const Bench::Entry &entry : Bench::registered()) {
        for (Bench::Case c : entry.provider(context)) {
            c.name = entry.group + QLatin1Char('/') + c.name;
            cases << c;
        }
    }
    return cases;
}

// The offscreen platform says on every shown dialog that it cannot pass size hints on.
QtMessageHandler standardHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (standardHandler)
        standardHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    // Cases may build widgets (grids); they never need a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    standardHandler = qInstallMessageHandler(quietOffscreen);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Benchmarks on the synthetic yard made by kvyardgen."));
    parser.addHelpOption();
    const QString defaultFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/yard");
    const QCommandLineOption folderOption(
        QStringLiteral("folder"),
        QStringLiteral("The yard's program folder (default %1).").arg(defaultFolder),
        QStringLiteral("FOLDER"), defaultFolder);
    const QCommandLineOption filterOption(QStringLiteral("filter"),
                                          QStringLiteral("Only the cases whose name matches REGEX."),
                                          QStringLiteral("REGEX"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Timed samples of every case."), QStringLiteral("N"));
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("List the cases and stop."));
    const QCommandLineOption figureOption(QStringLiteral("figure"),
                                          QStringLiteral("Measure one figure case (used by kvbench itself)."),
                                          QStringLiteral("NAME"));
    const QCommandLineOption quickOption(
        QStringLiteral("quick"), QStringLiteral("Leave out backup and restore (a quarter of an hour on the yard)."));
    parser.addOptions({folderOption, filterOption, runsOption, listOption, figureOption, quickOption});
    parser.process(app);

    const QString programFolder = QDir(parser.value(folderOption)).absolutePath();
    if (!QFileInfo::exists(programFolder + QStringLiteral("/DataBase/KalvorSandInvoice.accdb"))) {
        std::fprintf(stderr, "No yard in %s: run kvyardgen first (see bench/README.md).\n",
                     qPrintable(programFolder));
        return 2;
    }
    SetProgramFolder(programFolder);
    TDM dataModule;
    DM = &dataModule;
    int status = 0;
    try {
        ConnectDataBase();
        const Bench::Context context = makeContext(programFolder);
        QList<Bench::Case> cases = allCases(context);

        if (parser.isSet(figureOption)) {
            for (const Bench::Case &c : cases) {
                if (c.name == parser.value(figureOption) && c.figure)
                    print(QStringLiteral("figure: ") + c.figure());
            }
            DM->close();
            DM = nullptr;
            return 0;
        }
        if (parser.isSet(filterOption)) {
            const QRegularExpression filter(parser.value(filterOption));
            cases.erase(
                std::remove_if(cases.begin(), cases.end(),
                               [&](const Bench::Case &c) { return !filter.match(c.name).hasMatch(); }),
                cases.end());
        }
        if (parser.isSet(quickOption)) {
            cases.erase(std::remove_if(cases.begin(), cases.end(),
                                       [](const Bench::Case &c) { return c.name.startsWith(QLatin1String("backup/")); }),
                        cases.end());
        }
        if (parser.isSet(listOption)) {
            for (const Bench::Case &c : cases)
                print(c.name);
            DM->close();
            DM = nullptr;
            return 0;
        }

        print(QStringLiteral("Yard %1: %2 orders; today %3 (year %4); busiest customer %5 with %6 orders, "
                             "median customer %7 with %8.")
                  .arg(context.databaseFile)
                  .arg(context.orders)
                  .arg(context.today)
                  .arg(context.year)
                  .arg(context.customerCode)
                  .arg(context.customerOrders)
                  .arg(context.typicalCustomerCode)
                  .arg(context.typicalCustomerOrders));
        print(QString());
        print(QStringLiteral(
            "| case | rows | program ms | raw SQLite ms | ratio | QSqlQuery loop ms | note |"));
        print(QStringLiteral("|---|---:|---:|---:|---:|---:|---|"));
        QStringList figures;
        const int runsOverride = parser.value(runsOption).toInt();
        for (const Bench::Case &c : cases) {
            if (c.figure) {
                // A fresh process, so memory freed by earlier cases does not hide what this one takes.
                QProcess child;
                child.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--folder"), programFolder, QStringLiteral("--figure"), c.name});
                child.waitForFinished(-1);
                const QString out = QString::fromUtf8(child.readAllStandardOutput());
                const qsizetype at = out.indexOf(QStringLiteral("figure: "));
                figures << QStringLiteral("| %1 | %2 |")
                               .arg(c.name,
                                    at < 0 ? QStringLiteral("failed: ") +
                                                 QString::fromUtf8(child.readAllStandardError()).trimmed()
                                           : out.mid(at + 8).trimmed());
                continue;
            }
            try {
                const int runs = runsOverride > 0 ? runsOverride : c.runs;
                qint64 rows = 0;
                qint64 rawRows = 0;
                qint64 loopRows = 0;
                QList<double> program, raw, loop, ratios;
                if (c.prepare)
                    c.prepare();
                // One warm-up of each path: the first run pays for the page cache and statement set-up.
                if (c.warmUp) {
                    c.program();
                    if (c.cleanup)
                        c.cleanup();
                    if (c.raw) {
                        c.raw();
                        if (c.rawCleanup)
                            c.rawCleanup();
                    }
                    if (c.loop)
                        c.loop();
                }
                for (int r = 0; r < runs; ++r) {
                    program << sample(c.program, c.repeat, &rows, c.cleanup);
                    if (c.raw) {
                        raw << sample(c.raw, c.repeat, &rawRows, c.rawCleanup);
                        // Pair by pair, so that a machine slowing down for a while shifts both sides.
                        ratios << program.last() / raw.last();
                    }
                    if (c.loop)
                        loop << sample(c.loop, c.repeat, &loopRows, {});
                }
                if (c.finish)
                    c.finish();
                const double p = median(program);
                const double q = median(raw);
                QString note = c.note;
                if (c.raw && rawRows != rows)
                    note += QStringLiteral(" raw read %1 rows").arg(rawRows);
                print(QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |")
                          .arg(c.name)
                          .arg(rows)
                          .arg(ms(p), ms(q),
                               c.raw ? QString::number(median(ratios), 'f', 2) : QStringLiteral("-"),
                               ms(median(loop)), note.trimmed()));
            } catch (const DbError &error) {
                print(QStringLiteral("| %1 | | | | | | failed: %2 |").arg(c.name, error.text()));
                status = 1;
                // Whatever the case wrote before it failed goes again.
                Sql::rollbackIfOpen();
                try {
                    if (c.finish)
                        c.finish();
                } catch (const DbError &) {
                }
            }
        }
        if (!figures.isEmpty()) {
            print(QString());
            print(QStringLiteral("| figure | value |"));
            print(QStringLiteral("|---|---|"));
            for (const QString &line : figures)
                print(line);
        }
    } catch (const DbError &error) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error.text()));
        status = 1;
    }
    DM->close();
    DM = nullptr;
    return status;
}
