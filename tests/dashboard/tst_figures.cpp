#include "DashboardFixture.h"
#include "TestSupport.h"

#include "data/Dashboard.h"

#include <QtTest>

#include <numeric>

namespace {

QStringList names(const QList<Dashboard::Series> &series)
{
    QStringList list;
    for (const Dashboard::Series &one : series)
        list << one.name;
    return list;
}

} // namespace

// The dashboard's figures read from the stores' sums, on the file and on the server.
class TestDashboardFigures : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        insertDashboardFixture();
    }

    void cleanup() { m_folder.reset(); }

    // Today is 1403/12/30, the leap day that ends the year.
    void figuresWithAmounts()
    {
        const Dashboard::Reading r = Dashboard::read(QString(), Dashboard::Period::ending(hijriDay(1403, 12, 30)), true);

        QCOMPARE(r.today.trucks, 2);
        QCOMPARE(r.today.kg, 13000.0);
        QCOMPARE(r.today.articles.size(), 2);
        QCOMPARE(r.today.articles.at(0).name, QStringLiteral("Sand"));
        QCOMPARE(r.today.articles.at(0).kg, 8000.0);
        QCOMPARE(r.today.invoiced, 0.0);
        QCOMPARE(r.today.costs, 500000.0);
        QCOMPARE(r.month.trucks, 4);
        QCOMPARE(r.month.kg, 35000.0);
        QCOMPARE(r.month.invoiced, 1635185.0);
        QCOMPARE(r.month.costs, 500000.0);

        // Sand at the fee of the last invoice written (170, not the later dated 150), Gravel never
        // invoiced at its price: Ali 8,000 x 170 + 5,000 x 200, Bahar 12,000 x 200.
        QCOMPARE(r.openOrders, 3);
        QCOMPARE(r.openKg, 25000.0);
        QCOMPARE(r.openValue, std::optional<qint64>(4760000));
        QCOMPARE(r.unbilled.size(), 2);
        QCOMPARE(r.unbilled.at(0).name, QStringLiteral("Bahar"));
        QCOMPARE(r.unbilled.at(0).value, std::optional<qint64>(2400000));
        QCOMPARE(r.unbilled.at(1).code, QStringLiteral("1"));
        QCOMPARE(r.unbilled.at(1).orders, 2);
        QCOMPARE(r.unbilled.at(1).kg, 13000.0);
        QCOMPARE(r.unbilled.at(1).value, std::optional<qint64>(2360000));

        // The plots: tonnes of the last two of thirty days, the twelve months of 1403 against 1402.
        QCOMPARE(names(r.tonnesPerDay), QStringList({QStringLiteral("Sand"), QStringLiteral("Gravel")}));
        QCOMPARE(r.tonnesPerDay.at(0).values.size(), Dashboard::PlotDays);
        QCOMPARE(r.tonnesPerDay.at(0).values.mid(27), QList<double>({0, 10, 8}));
        QCOMPARE(r.tonnesPerDay.at(1).values.mid(27), QList<double>({0, 12, 5}));
        QCOMPARE(r.period.months.first().key(), QStringLiteral("1403/01"));
        QCOMPARE(r.invoicedPerMonth.values.last(), 1635185.0);
        QCOMPARE(std::accumulate(r.invoicedYearBefore.values.cbegin(), r.invoicedYearBefore.values.cend(), 0.0), 0.0);
        QCOMPARE(names(r.costsPerMonth), QStringList({QStringLiteral("Fuel"), QStringLiteral("Repairs")}));
        QCOMPARE(r.costsPerMonth.at(0).values.mid(10), QList<double>({0, 500000}));
        QCOMPARE(r.costsPerMonth.at(1).values.mid(10), QList<double>({200000, 0}));
    }

    // A viewer's reading holds no amount, and its customers come by tonnes.
    void figuresWithoutAmounts()
    {
        const Dashboard::Reading r = Dashboard::read(QString(), Dashboard::Period::ending(hijriDay(1403, 12, 30)), false);
        QCOMPARE(r.month.trucks, 4);
        QCOMPARE(r.month.invoiced, 0.0);
        QCOMPARE(r.today.costs, 0.0);
        QVERIFY(!r.openValue);
        QCOMPARE(r.unbilled.size(), 2);
        QCOMPARE(r.unbilled.at(0).name, QStringLiteral("Ali"));
        QVERIFY(!r.unbilled.at(0).value);
        QVERIFY(r.costsPerMonth.isEmpty());
        QCOMPARE(r.invoicedPerMonth.values.size(), 0);
    }

    // Over the turn of the year the leap day stays in the thirty days but leaves "this month", and the
    // months run on into the new year.
    void newYearAfterALeapEsfand()
    {
        const Dashboard::Reading r = Dashboard::read(QString(), Dashboard::Period::ending(hijriDay(1404, 1, 1)), true);
        QCOMPARE(r.today.trucks, 0);
        QCOMPARE(r.month.trucks, 0);
        QCOMPARE(r.month.costs, 0.0);
        QCOMPARE(r.tonnesPerDay.at(0).values.mid(27), QList<double>({10, 8, 0}));
        QCOMPARE(r.invoicedPerMonth.values.mid(10), QList<double>({1635185, 0}));
        QCOMPARE(r.costsPerMonth.at(0).values.mid(10), QList<double>({500000, 0}));
    }

    // The calendar of the plots: the day texts, this month and the twelve months, around the ends of
    // years with and without a leap day.
    void periods_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<QString>("dayBefore");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("firstMonth");
        QTest::addColumn<QString>("monthBefore");

        QTest::newRow("leap day 1403/12/30") << hijriDay(1403, 12, 30) << "1403/12/01" << "1403/12/29" << "1403/12/30"
                                             << "1403/01" << "1402/01";
        QTest::newRow("after the leap day") << hijriDay(1404, 1, 1) << "1403/12/02" << "1403/12/30" << "1404/01/01"
                                            << "1403/02" << "1402/02";
        QTest::newRow("last day of 1404, no leap day") << hijriDay(1404, 12, 29) << "1404/11/30" << "1404/12/28"
                                                       << "1404/12/29" << "1404/01" << "1403/01";
        QTest::newRow("after 1404/12/29") << hijriDay(1405, 1, 1) << "1404/12/01" << "1404/12/29" << "1405/01/01"
                                          << "1404/02" << "1403/02";
        QTest::newRow("mid-year month of 31 days") << hijriDay(1403, 7, 1) << "1403/06/03" << "1403/06/31"
                                                   << "1403/07/01" << "1402/08" << "1401/08";
    }

    void periods()
    {
        QFETCH(QDate, day);
        QFETCH(QString, firstDay);
        QFETCH(QString, dayBefore);
        QFETCH(QString, today);
        QFETCH(QString, firstMonth);
        QFETCH(QString, monthBefore);
        const Dashboard::Period period = Dashboard::Period::ending(day);
        QCOMPARE(period.days.size(), Dashboard::PlotDays);
        QCOMPARE(period.days.first(), firstDay);
        QCOMPARE(period.days.at(Dashboard::PlotDays - 2), dayBefore);
        QCOMPARE(period.today, today);
        QCOMPARE(period.month.key(), today.left(7));
        QCOMPARE(period.months.size(), Dashboard::PlotMonths);
        QCOMPARE(period.months.first().key(), firstMonth);
        QCOMPARE(period.months.last(), period.month);
        QCOMPARE(HijriMonths::add(period.months.first(), -12).key(), monthBefore);
    }
};

QTEST_MAIN(TestDashboardFigures)
#include "tst_figures.moc"
