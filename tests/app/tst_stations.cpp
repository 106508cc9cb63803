#include "TestServer.h"
#include "TestSupport.h"

#include "app/AppFolders.h"
#include "app/DataModule.h"
#include "app/HandOver.h"
#include "app/Schema.h"
#include "app/Sql.h"
#include "data/InvoiceStore.h"
#include "data/OrderStore.h"
#include "util/NumberText.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

// Several stations on one server: what one saves reaches the others' lists, and two stations saving
// orders and invoicing them at the same moment never share a number or bill an order twice.
namespace {

// How long each station of the hammer test saves: long enough for thousands of overlapping saves,
// short enough for a quick test run.
constexpr int HammerSeconds = 20;
constexpr int Customers = 3;

Order order(const QString &number, int customer, int article, int load)
{
    Order o;
    o.ORD_IND = number;
    o.ORD_Date = QStringLiteral("1402/01/12");
    o.ORD_Time = QStringLiteral("08:15:00");
    o.ORD_Car_P1 = QStringLiteral("12");
    o.ORD_Car_P2 = QStringLiteral("ب");
    o.ORD_Car_P3 = QStringLiteral("345");
    o.ORD_Car_P4 = QStringLiteral("67");
    o.ORD_Article_Code = QString::number(article);
    o.ORD_CUST_Code = QString::number(customer);
    o.ORD_NetWeight = 10000;
    o.ORD_FullWeight = 10000 + load;
    return o;
}

// One invoice of every open order of the customer, as the invoice screen's fill makes it.
InvoiceDraft filled(int customer, qint64 number)
{
    const OpenOrders open = OrderStore::openOrdersOf(QString::number(customer));
    InvoiceDraft d;
    d.number = QString::number(number);
    d.date = QStringLiteral("1402/01/12");
    d.sellMode = QStringLiteral("1");
    d.customerCode = QString::number(customer);
    for (int i = 0; i < open.lines.size(); ++i) {
        InvoiceLine l;
        l.row = QString::number(i + 1);
        l.articleCode = open.lines.at(i).articleCode;
        l.quantity = NumberText::fromValue(open.lines.at(i).loadSum);
        l.fee = QStringLiteral("1000");
        l.discount = QStringLiteral("0");
        d.lines << l;
    }
    d.filledOrders = open.orderNumbers;
    return d;
}

// A station of the hammer test, in a process of its own: for `seconds`, saves orders under the
// proposed number and every fourth time invoices a customer's open orders. Prints what it stored.
int runStation(const QString &programFolder, int seconds)
{
    SetProgramFolder(programFolder);
    DM = new TDM;
    ConnectDataBase();
    int orders = 0, invoices = 0, taken = 0, numberTaken = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; clock.elapsed() < seconds * 1000; ++i) {
        const int customer = 1 + i % Customers;
        QString stored;
        const StoreResult added = OrderStore::addProposed(
            order(QString::number(OrderStore::nextNumber()), customer, 1 + i % 2, 1 + i % 7), &stored);
        if (!added.ok())
            qFatal("An order was refused: %d %s", int(added.status), qPrintable(added.field));
        ++orders;
        if (i % 4 != 3)
            continue;
        InvoiceDraft draft = filled(customer, InvoiceStore::nextNumber());
        if (draft.lines.isEmpty())
            continue;
        // The user looks at the filled invoice a moment before saving it.
        QThread::msleep(10);
        InvoiceCheck check = InvoiceStore::save(draft, true);
        // Told the number is taken, the user saves the same fill under the next one.
        if (check.result.status == StoreResult::Duplicate) {
            ++numberTaken;
            draft.number = QString::number(InvoiceStore::nextNumber());
            check = InvoiceStore::save(draft, true);
        }
        if (check.ok())
            ++invoices;
        else if (check.result.status == StoreResult::Invoiced && !check.takenOrders.isEmpty())
            ++taken;
        else if (check.result.status == StoreResult::Duplicate)
            ++numberTaken;
        else
            qFatal("An invoice was refused: %d %s", int(check.result.status), qPrintable(check.result.field));
    }
    std::printf("%d %d %d %d\n", orders, invoices, taken, numberTaken);
    delete DM;
    DM = nullptr;
    return 0;
}

} // namespace

class TestStations : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        // These stations share a server whatever engine the other tests run on.
        qputenv("KV_TEST_ENGINE", "postgresql");
    }

    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        QVERIFY(DM->onServer());
        Sql::exec(QStringLiteral("INSERT INTO Customers (CUST_ID, CUST_Name) VALUES (1, 'Ali'), (2, 'Sara'), (3, 'Reza')"));
        Sql::exec(QStringLiteral("INSERT INTO Articles (ARTC_Code, ARTC_Name, ARTC_Price) VALUES (1, 'Sand', 1000), "
                                 "(2, 'Gravel', 2000)"));
    }
    void cleanup() { m_folder.reset(); }

    // The server gets the program's indexes and the columns added since the first tables: without
    // them every page of a long list is a scan of the whole table.
    void theServerHoldsTheIndexesAndAddedColumns()
    {
        const int indexes = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = "
                                                       "current_schema() AND indexname LIKE 'ix_%'"))
                                .toInt();
        QCOMPARE(indexes, Schema::indexes().size());
        for (const Schema::AddedColumn &added : Schema::addedColumns())
            QVERIFY2(Sql::db().record(added.table.toLower()).indexOf(added.column.name) >= 0,
                     qPrintable(added.column.name));
    }

    // A committed save tells the other stations; a rolled-back one tells nothing; another station's
    // news raises this station's changed flag, which reloads its open lists.
    void savesReachTheOtherStations()
    {
        const QString listener = QStringLiteral("otherStation");
        QStringList heard;
        {
            QSqlDatabase other = QSqlDatabase::cloneDatabase(QLatin1String(TDM::ConnectionName), listener);
            QVERIFY(other.open());
            QVERIFY(other.driver()->subscribeToNotification(QStringLiteral("kv_orders")));
            QVERIFY(other.driver()->subscribeToNotification(QStringLiteral("kv_invoices")));
            connect(other.driver(), &QSqlDriver::notification, this,
                    [&heard](const QString &name) { heard << name; });

            {
                Transaction undone;
                QVERIFY(OrderStore::add(order(QStringLiteral("1"), 1, 1, 5)).ok());
            }
            QTest::qWait(300);
            QVERIFY(heard.isEmpty());

            QVERIFY(OrderStore::add(order(QStringLiteral("1"), 1, 1, 5)).ok());
            QTRY_COMPARE_WITH_TIMEOUT(heard, QStringList{QStringLiteral("kv_orders")}, 1000);
            heard.clear();
            QVERIFY(InvoiceStore::save(filled(1, 1), true).ok());
            QTRY_VERIFY_WITH_TIMEOUT(heard.contains(QStringLiteral("kv_invoices")) &&
                                         heard.contains(QStringLiteral("kv_orders")),
                                     1000);

            OrdersChanged.lower();
            QSqlQuery tell(other);
            QVERIFY(tell.exec(QStringLiteral("SELECT pg_notify('kv_orders', '')")));
            QTRY_VERIFY_WITH_TIMEOUT(OrdersChanged, 1000);
            OrdersChanged.lower();
        }
        QSqlDatabase::removeDatabase(listener);
    }

    // Two stations, each in a process of its own, save orders under the proposed number and invoice
    // their customers' open orders for HammerSeconds: every order is stored once under a number of
    // its own, no invoice number is used twice, and every invoice bills exactly the loads of the
    // orders that carry its number.
    void twoStationsSavingAtOnce()
    {
        DM->close();
        QList<QProcess *> stations;
        for (int s = 0; s < 2; ++s) {
            auto *station = new QProcess(this);
            station->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            station->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--station"), m_folder->path(), QString::number(HammerSeconds)});
            QVERIFY(station->waitForStarted());
            stations << station;
        }
        qint64 ordersSaved = 0, invoicesSaved = 0, ordersTaken = 0;
        for (QProcess *station : stations) {
            QVERIFY(station->waitForFinished((HammerSeconds + 60) * 1000));
            QCOMPARE(station->exitCode(), 0);
            const QStringList counts = QString::fromLatin1(station->readAllStandardOutput()).split(QLatin1Char(' '));
            QCOMPARE(counts.size(), 4);
            ordersSaved += counts.at(0).toLongLong();
            invoicesSaved += counts.at(1).toLongLong();
            ordersTaken += counts.at(2).toLongLong();
        }
        ConnectDataBase();
        qInfo("%lld orders, %lld invoices saved; %lld fills refused for orders taken meanwhile", ordersSaved,
              invoicesSaved, ordersTaken);
        QVERIFY(ordersSaved > 100);
        QVERIFY(invoicesSaved > 10);
        // The stations fill the same customers at about the same moments: some fills lose orders to
        // the other station between the fill and the save.
        QVERIFY(ordersTaken > 0);

        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders")).toLongLong(), ordersSaved);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(DISTINCT ORD_IND) FROM Orders")).toLongLong(), ordersSaved);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT MAX(ORD_IND) FROM Orders")).toLongLong(), ordersSaved);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceList")).toLongLong(), invoicesSaved);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(DISTINCT ILST_Index) FROM InvoiceList")).toLongLong(),
                 invoicesSaved);

        // Per invoice and article: the billed quantity and the loads of the orders marked with it.
        QHash<QString, double> billed, delivered;
        const RowSet lines = Sql::rows(QStringLiteral("SELECT Inv_ILST_Index, Inv_ArticleCode, SUM(Inv_QTY) FROM Invoice "
                                                      "GROUP BY Inv_ILST_Index, Inv_ArticleCode"));
        for (const QVariantList &row : lines.rows)
            billed.insert(NumberText::fromValue(row.at(0)) + QLatin1Char('/') + NumberText::fromValue(row.at(1)),
                          row.at(2).toDouble());
        const RowSet marked = Sql::rows(QStringLiteral(
            "SELECT ORD_Invoiced_No, ORD_Article_Code, SUM(ORD_FullWeight - ORD_NetWeight) FROM Orders "
            "WHERE ORD_Invoiced = 'TRUE' GROUP BY ORD_Invoiced_No, ORD_Article_Code"));
        for (const QVariantList &row : marked.rows)
            delivered.insert(NumberText::fromValue(row.at(0)) + QLatin1Char('/') + NumberText::fromValue(row.at(1)),
                             row.at(2).toDouble());
        QVERIFY(!billed.isEmpty());
        QCOMPARE(delivered, billed);
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--station") == 0) {
        QCoreApplication app(argc, argv);
        return runStation(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestStations test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stations.moc"
