// kvyardgen: writes a synthetic yard database into a program folder (FOLDER/DataBase/...).
#include "YardGenerator.h"

#include "app/AppFolders.h"
#include "app/DataModule.h"
#include "app/DbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

void print(const QString &text)
{
    std::fprintf(stdout, "%s\n", qPrintable(text));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Yard::Sizes sizes;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a synthetic yard database with the program's own schema."));
    parser.addHelpOption();
    const QString defaultFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/yard");
    QCommandLineOption folder(
        QStringLiteral("folder"),
        QStringLiteral("Program folder; the database goes to FOLDER/DataBase/ (default %1).")
            .arg(defaultFolder),
        QStringLiteral("FOLDER"), defaultFolder);
    struct IntOption
    {
        QCommandLineOption option;
        int *value;
    };
    int seed = int(sizes.seed);
    const QList<IntOption> numbers = {
        {{QStringLiteral("orders"), QStringLiteral("Delivery orders."), QStringLiteral("N")}, &sizes.orders},
        {{QStringLiteral("customers"), QStringLiteral("Customers."), QStringLiteral("N")}, &sizes.customers},
        {{QStringLiteral("articles"), QStringLiteral("Articles."), QStringLiteral("N")}, &sizes.articles},
        {{QStringLiteral("cost-groups"), QStringLiteral("Cost groups."), QStringLiteral("N")},
         &sizes.costGroups},
        {{QStringLiteral("costs"), QStringLiteral("Costs."), QStringLiteral("N")}, &sizes.costs},
        {{QStringLiteral("invoices"), QStringLiteral("Invoices (at most one per invoiceable order)."),
          QStringLiteral("N")},
         &sizes.invoices},
        {{QStringLiteral("documents"), QStringLiteral("Cost documents."), QStringLiteral("N")},
         &sizes.documents},
        {{QStringLiteral("first-year"), QStringLiteral("First Solar Hijri year."), QStringLiteral("YEAR")},
         &sizes.firstYear},
        {{QStringLiteral("last-year"), QStringLiteral("Last Solar Hijri year."), QStringLiteral("YEAR")},
         &sizes.lastYear},
        {{QStringLiteral("open-days"), QStringLiteral("Days at the end whose orders stay open."),
          QStringLiteral("N")},
         &sizes.openDays},
        {{QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("N")}, &seed},
    };
    parser.addOption(folder);
    for (const IntOption &o : numbers) {
        QCommandLineOption option = o.option;
        option.setDescription(option.description() + QStringLiteral(" Default %1.").arg(*o.value));
        parser.addOption(option);
    }
    parser.process(app);
    for (const IntOption &o : numbers) {
        const QString name = o.option.names().first();
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        *o.value = parser.value(name).toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "--%s needs a whole number\n", qPrintable(name));
            return 2;
        }
    }
    sizes.seed = quint32(seed);

    const QString programFolder = QDir(parser.value(folder)).absolutePath();
    QDir().mkpath(programFolder);
    SetProgramFolder(programFolder);
    InitAppFolders();
    const QString databaseFile = DataBasePath + DataBaseName + QStringLiteral(".accdb");
    // Always a new file: the generator writes into empty tables only.
    for (const QString &file : {databaseFile, databaseFile + QStringLiteral("-journal")}) {
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            std::fprintf(stderr, "cannot remove %s\n", qPrintable(file));
            return 1;
        }
    }

    TDM dataModule;
    DM = &dataModule;
    QElapsedTimer timer;
    timer.start();
    try {
        ConnectDataBase();
        print(QStringLiteral("database %1").arg(databaseFile));
        const Yard::Summary summary = Yard::generate(sizes, [&](const QString &step) {
            print(QStringLiteral("%1 s  %2").arg(timer.elapsed() / 1000.0, 6, 'f', 1).arg(step));
        });
        DM->close();
        print(QStringLiteral(
                  "%1 orders (%2 invoiced), %3 invoices with %4 lines, %5 cost documents with %6 lines")
                  .arg(summary.orders)
                  .arg(summary.invoicedOrders)
                  .arg(summary.invoices)
                  .arg(summary.invoiceLines)
                  .arg(summary.documents)
                  .arg(summary.documentLines));
        print(QStringLiteral("dates %1 to %2; %3 MB; %4 s")
                  .arg(summary.firstDate, summary.lastDate)
                  .arg(QFileInfo(databaseFile).size() / 1048576.0, 0, 'f', 1)
                  .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    } catch (const DbError &error) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error.text()));
        DM = nullptr;
        return 1;
    }
    DM = nullptr;
    return 0;
}
