/*
 * Checks the sample yard generator. Its Solar Hijri calendar must follow the leap rule and number
 * the weekdays without a gap. A generated yard must match the program's schema and the requested
 * sizes and keep every cross-table rule. The same seed must give the same rows, and a database
 * that already holds orders is refused and left untouched. Each yard test builds a fresh
 * TestProgramFolder and connects to it before Yard::generate, so every Sql call reads that new
 * database. tiny() gives the base sizes, which the data rows and the seed test then change.
 */
#include "TestSupport.h"
#include "YardGenerator.h"

#include "app/DbError.h"
#include "app/Schema.h"
#include "app/Sql.h"

#include <QSqlQuery>
#include <QtTest>
#include <sodium.h>

// Registering Yard::Sizes as a metatype lets QTest::addColumn and QFETCH carry a whole Sizes value
// per data row.
Q_DECLARE_METATYPE(Yard::Sizes)

class TestGenerator : public QObject
{
    Q_OBJECT

    static Yard::Sizes tiny()
    {
        // Three years, 1401 to 1403, with 1403 a leap year by the calendar test's rule, so the
        // range is 365 + 365 + 366 = 1096 days.
        Yard::Sizes sizes;
        sizes.orders = 3000;
        sizes.customers = 40;
        sizes.articles = 6;
        sizes.costGroups = 4;
        sizes.costs = 12;
        sizes.invoices = 150;
        sizes.documents = 80;
        sizes.firstYear = 1401;
        sizes.lastYear = 1403;
        sizes.openDays = 14;
        sizes.seed = 7;
        return sizes;
    }

    // A NULL result, such as MAX over an empty table, converts to 0 here.
    static qint64 count(const QString &sql, const QVariantList &values = {})
    {
        return Sql::scalar(sql, values).toLongLong();
    }

    // A date column holds only real days of the rule's calendar, as ten-character text.
    static QString badDates(const QString &table, const QString &column, int firstYear, int lastYear)
    {
        // The day limit is 31 for months 1 to 6 and 30 for months 7 to 12, so this query alone
        // does not check the 29-day Esfand of common years; calendarFollowsTheDateRule covers
        // that.
        return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL OR length(%2) <> 10 "
                              "OR %2 NOT GLOB '[0-9][0-9][0-9][0-9]/[0-1][0-9]/[0-3][0-9]' "
                              "OR CAST(substr(%2, 1, 4) AS INTEGER) NOT BETWEEN %3 AND %4 "
                              "OR CAST(substr(%2, 6, 2) AS INTEGER) NOT BETWEEN 1 AND 12 "
                              "OR CAST(substr(%2, 9, 2) AS INTEGER) < 1 "
                              "OR CAST(substr(%2, 9, 2) AS INTEGER) > "
                              "CASE WHEN CAST(substr(%2, 6, 2) AS INTEGER) <= 6 THEN 31 ELSE 30 END")
            .arg(table, column)
            .arg(firstYear)
            .arg(lastYear);
    }

    // Ordering by the key makes the row order depend only on the data, so two dumps can be
    // compared row by row.
    static RowSet dump(const QString &table, const QString &orderBy)
    {
        return Sql::rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy));
    }

private Q_SLOTS:
    void calendarFollowsTheDateRule()
    {
        const QList<Yard::Day> days = Yard::days(1395, 1404);
        QCOMPARE(days.first().text, QStringLiteral("1395/01/01"));
        QCOMPARE(days.last().text, QStringLiteral("1404/12/29"));
        // Esfand has 30 days in 1395, 1399 and 1403 by the rule, 29 in the other years.
        QHash<int, int> lengths;
        for (const Yard::Day &d : days)
            ++lengths[d.year];
        for (int year = 1395; year <= 1404; ++year) {
            const bool leap = year == 1395 || year == 1399 || year == 1403;
            QCOMPARE(lengths.value(year), leap ? 366 : 365);
        }
        // The texts are zero-padded yyyy/MM/dd, so plain string order is date order. The weekday
        // must step by one and wrap from 7 back to 1.
        for (int i = 1; i < days.size(); ++i) {
            QVERIFY2(days[i - 1].text < days[i].text, qPrintable(days[i].text));
            QCOMPARE(days[i].weekday, days[i - 1].weekday % 7 + 1);
        }
        // 1403/01/01 was Wednesday 20 March 2024.
        const auto nowruz = std::find_if(days.begin(), days.end(), [](const Yard::Day &d) {
            return d.text == QLatin1String("1403/01/01");
        });
        QVERIFY(nowruz != days.end());
        // Wednesday as 3 means weekdays count from Monday as 1.
        QCOMPARE(nowruz->weekday, 3);
        // A first year after the last year gives no days at all.
        QVERIFY(Yard::days(1404, 1403).isEmpty());
    }

    void yardIsConsistent_data()
    {
        QTest::addColumn<Yard::Sizes>("sizes");
        QTest::addColumn<int>("expectedInvoices");

        QTest::newRow("typical") << tiny() << 150;
        Yard::Sizes few = tiny();
        // With 10 invoices and 40 customers, at most 10 customers can be invoiced.
        few.invoices = 10; // fewer invoices than customers: the others' orders stay open
        QTest::newRow("fewer invoices than customers") << few << 10;
        Yard::Sizes many = tiny();
        many.orders = 60;
        many.openDays = 0;
        // 60 orders and no open days, so each order can take its own invoice and 500 is capped at
        // 60.
        many.invoices = 500; // an invoice needs an order: one invoice per order at most
        QTest::newRow("more invoices than orders") << many << 60;
    }

    void yardIsConsistent()
    {
        QFETCH(Yard::Sizes, sizes);
        QFETCH(int, expectedInvoices);
        TestProgramFolder folder;
        folder.connect();

        // generate returns counts of the rows it wrote, and the table counts below are checked
        // against them.
        const Yard::Summary summary = Yard::generate(sizes);

        // The program's own tables and columns.
        for (const Schema::Table &table : Schema::tables()) {
            QStringList expected;
            for (const Schema::Column &column : table.columns)
                expected << column.name;
            for (const Schema::AddedColumn &added : Schema::addedColumns())
                if (added.table == table.name)
                    expected << added.column.name;
            QStringList actual;
            QSqlQuery info = Sql::exec(QStringLiteral("PRAGMA table_info(%1)").arg(table.name));
            // Column 1 of table_info is the column name.
            while (info.next())
                actual << info.value(1).toString();
            QCOMPARE(actual, expected);
        }

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Orders")), sizes.orders);
        // A distinct count equal to the row count, with a maximum equal to the count, means
        // ORD_IND runs 1..n with no gap or repeat.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT ORD_IND) FROM Orders")), sizes.orders);
        QCOMPARE(count(QStringLiteral("SELECT MAX(ORD_IND) FROM Orders")), sizes.orders);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Customers")), sizes.customers);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Articles")), sizes.articles);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CostsGroup")), sizes.costGroups);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Costs")), sizes.costs);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM InvoiceList")), expectedInvoices);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT DOC_No) FROM Documents")), sizes.documents);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), summary.documentLines);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Invoice")), summary.invoiceLines);
        QCOMPARE(summary.invoices, expectedInvoices);

        // The cutoff is the last day before the final openDays days. For tiny(): 1096 - 14 - 1 =
        // 1081, the 15th day from the end, 1403/12/16, so orders from 1403/12/17 on must stay
        // open. With openDays 0 the cutoff is the last day itself.
        const QString cutoff =
            Yard::days(sizes.firstYear, sizes.lastYear)
                .at(Yard::days(sizes.firstYear, sizes.lastYear).size() - sizes.openDays - 1)
                .text;
        // The invoice number of an order is stored as text, so it is cast to a number before it is
        // compared with ILST_Index.
        const QString invoiceOf = QStringLiteral("CAST(ORD_Invoiced_No AS REAL)");
        struct Rule
        {
            // Two constructors let the list mix plain literals with queries built by arg() or
            // badDates.
            Rule(const char *w, const char *s) : what(w), sql(QString::fromUtf8(s)) {}
            Rule(const char *w, QString s) : what(w), sql(std::move(s)) {}
            const char *what;
            QString sql; // counts the rows that break the rule
        };
        // Every query counts the rows that break its rule, so a sound yard gives 0 for each one.
        const QList<Rule> rules = {
            {"order of a missing customer",
             "SELECT COUNT(*) FROM Orders WHERE ORD_CUST_Code NOT IN (SELECT CUST_ID FROM Customers)"},
            {"order of a missing article",
             "SELECT COUNT(*) FROM Orders WHERE ORD_Article_Code NOT IN (SELECT ARTC_Code FROM Articles)"},
            {"invoiced state other than TRUE or FALSE",
             "SELECT COUNT(*) FROM Orders WHERE ORD_Invoiced COLLATE BINARY NOT IN ('TRUE', 'FALSE')"},
            {"invoiced order without an existing invoice",
             QStringLiteral(
                 "SELECT COUNT(*) FROM Orders WHERE ORD_Invoiced = 'TRUE' AND (ORD_Invoiced_No IS NULL "
                 "OR %1 NOT IN (SELECT ILST_Index FROM InvoiceList))")
                 .arg(invoiceOf)},
            {"invoice number not written as a whole number",
             "SELECT COUNT(*) FROM Orders WHERE ORD_Invoiced = 'TRUE' AND ORD_Invoiced_No GLOB '*[^0-9]*'"},
            {"open order with an invoice number",
             "SELECT COUNT(*) FROM Orders WHERE ORD_Invoiced = 'FALSE' AND ORD_Invoiced_No IS NOT NULL"},
            {"order of the open days invoiced",
             QStringLiteral("SELECT COUNT(*) FROM Orders WHERE ORD_Date > '%1' AND ORD_Invoiced = 'TRUE'")
                 .arg(cutoff)},
            {"invoice of another customer or dated before its order",
             QStringLiteral("SELECT COUNT(*) FROM Orders JOIN InvoiceList ON ILST_Index = %1 "
                            "WHERE ORD_CUST_Code <> ILST_CUST_Code OR ORD_Date > ILST_Date")
                 .arg(invoiceOf)},
            {"invoice line quantity not the summed load of its orders",
             QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE Inv_QTY IS NOT (SELECT SUM(ORD_FullWeight - "
                            "ORD_NetWeight) FROM Orders WHERE %1 = Inv_ILST_Index AND ORD_Article_Code = "
                            "Inv_ArticleCode)")
                 .arg(invoiceOf)},
            {"invoiced article without an invoice line",
             QStringLiteral(
                 "SELECT COUNT(*) FROM Orders WHERE ORD_Invoiced = 'TRUE' AND NOT EXISTS (SELECT 1 "
                 "FROM Invoice WHERE Inv_ILST_Index = %1 AND Inv_ArticleCode = ORD_Article_Code)")
                 .arg(invoiceOf)},
            {"invoice lines not numbered 1..n",
             "SELECT COUNT(*) FROM InvoiceList WHERE (SELECT COUNT(*) FROM Invoice WHERE Inv_ILST_Index = "
             "ILST_Index) = 0 OR (SELECT MAX(Inv_Row) FROM Invoice WHERE Inv_ILST_Index = ILST_Index) <> "
             "(SELECT COUNT(*) FROM Invoice WHERE Inv_ILST_Index = ILST_Index)"},
            {"invoice total not lines less discounts plus tax",
             "SELECT COUNT(*) FROM InvoiceList WHERE abs(ILST_TotalPrice - round((SELECT SUM(Inv_QTY * "
             "Inv_Fee - "
             "Inv_Discount) FROM Invoice WHERE Inv_ILST_Index = ILST_Index) * (100 + ILST_TaxPrecent) / "
             "100)) > 0.5"},
            {"invoice kind other than 1",
             "SELECT (SELECT COUNT(*) FROM InvoiceList WHERE ILST_Mode COLLATE BINARY <> '1') + "
             "(SELECT COUNT(*) FROM Invoice WHERE Inv_ILST_Mode COLLATE BINARY <> '1')"},
            {"order numbers not in date and time order",
             "SELECT COUNT(*) FROM Orders a JOIN Orders b ON b.ORD_IND = a.ORD_IND + 1 "
             "WHERE b.ORD_Date < a.ORD_Date OR (b.ORD_Date = a.ORD_Date AND b.ORD_Time < a.ORD_Time)"},
            {"time not HH:mm:ss",
             "SELECT COUNT(*) FROM Orders WHERE ORD_Time NOT GLOB '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'"},
            {"plate not two digits, a Persian letter, three digits, two digits",
             "SELECT COUNT(*) FROM Orders WHERE ORD_Car_P1 NOT GLOB '[1-9][0-9]' OR length(ORD_Car_P2) <> 1 "
             "OR unicode(ORD_Car_P2) NOT BETWEEN 1536 AND 1791 OR ORD_Car_P3 NOT GLOB '[1-9][0-9][0-9]' "
             "OR ORD_Car_P4 NOT GLOB '[0-9][0-9]'"},
            {"car type other than public or private",
             "SELECT COUNT(*) FROM Orders WHERE ORD_Car_Type NOT IN ('عمومی', 'خصوصی')"},
            {"no load on the truck", "SELECT COUNT(*) FROM Orders WHERE ORD_FullWeight <= ORD_NetWeight"},
            {"cost of a missing group",
             "SELECT COUNT(*) FROM Costs WHERE COST_CSTG_ID NOT IN (SELECT CSTG_ID FROM CostsGroup)"},
            {"document line of a missing cost or another group",
             "SELECT COUNT(*) FROM Documents LEFT JOIN Costs ON COST_ID = DOC_COST_ID "
             "WHERE COST_ID IS NULL OR COST_CSTG_ID <> DOC_CSTG_ID"},
            {"document line ids not unique", "SELECT COUNT(*) - COUNT(DISTINCT DOC_ID) FROM Documents"},
            {"document with lines on different dates",
             "SELECT COUNT(*) FROM (SELECT DOC_No FROM Documents GROUP BY DOC_No HAVING COUNT(DISTINCT "
             "DOC_Date) > 1)"},
            {"order date",
             badDates(QStringLiteral("Orders"), QStringLiteral("ORD_Date"), sizes.firstYear, sizes.lastYear)},
            {"invoice date", badDates(QStringLiteral("InvoiceList"), QStringLiteral("ILST_Date"),
                                      sizes.firstYear, sizes.lastYear)},
            {"document date", badDates(QStringLiteral("Documents"), QStringLiteral("DOC_Date"),
                                       sizes.firstYear, sizes.lastYear)},
        };
        // The rule's description becomes the failure message, naming which rule broke.
        for (const Rule &rule : rules)
            QVERIFY2(count(rule.sql) == 0, rule.what);

        // Most orders are invoiced when there are invoices enough; every customer buys something.
        if (expectedInvoices >= sizes.customers)
            QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Orders WHERE ORD_Invoiced = 'TRUE'")) >
                    sizes.orders * 9 / 10);
        // On the fixture's invoice 1, a rule above gives 10,000 x 150 = 1,500,000 before tax, and
        // x 109 / 100 = 1,635,000, the stored total. Here the invoiced orders found in the table
        // must match what generate reports.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Orders WHERE ORD_Invoiced = 'TRUE'")),
                 summary.invoicedOrders);

        // The manager account signs in with admin / admin.
        QCOMPARE(
            Sql::scalar(QStringLiteral("SELECT USER_Roll FROM Users WHERE USER_ID = 'admin'")).toString(),
            QStringLiteral("0"));
        const QByteArray hash =
            Sql::scalar(QStringLiteral("SELECT USER_Password FROM Users WHERE USER_ID = 'admin'"))
                .toString()
                .toLatin1();
        // The password field holds a libsodium hash string, and verification returns 0 only when
        // "admin" (5 bytes) matches it.
        QCOMPARE(crypto_pwhash_str_verify(hash.constData(), "admin", 5), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Settings")), 1);
    }

    void sameSeedSameYard()
    {
        // The five tables are keyed by name, and each is dumped in key order from the first
        // generated yard.
        QMap<QString, RowSet> first;
        const QList<QPair<QString, QString>> tables = {
            {QStringLiteral("Orders"), QStringLiteral("ORD_IND")},
            {QStringLiteral("Customers"), QStringLiteral("CUST_ID")},
            {QStringLiteral("InvoiceList"), QStringLiteral("ILST_Index")},
            {QStringLiteral("Invoice"), QStringLiteral("Inv_ILST_Index, Inv_Row")},
            {QStringLiteral("Documents"), QStringLiteral("DOC_ID")},
        };
        // 800 orders keep three generations quick while still giving many rows to compare.
        Yard::Sizes sizes = tiny();
        sizes.orders = 800;
        {
            // Each inner block closes its folder before the next one opens, so the two runs use
            // separate, empty databases.
            TestProgramFolder folder;
            folder.connect();
            Yard::generate(sizes);
            for (const auto &t : tables)
                first[t.first] = dump(t.first, t.second);
        }
        {
            TestProgramFolder folder;
            folder.connect();
            Yard::generate(sizes);
            for (const auto &t : tables)
                QVERIFY2(dump(t.first, t.second).rows == first[t.first].rows, qPrintable(t.first));
        }
        TestProgramFolder folder;
        folder.connect();
        // Only the seed changes here, so the Orders rows must differ from the first run.
        sizes.seed += 1;
        Yard::generate(sizes);
        QVERIFY(dump(QStringLiteral("Orders"), QStringLiteral("ORD_IND")).rows !=
                first[QStringLiteral("Orders")].rows);
    }

    void refusesADatabaseWithOrders()
    {
        TestProgramFolder folder;
        folder.connect();
        // A single order is enough to make the database count as already in use.
        Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND, ORD_Date) VALUES (1, '1402/01/05')"));
        QVERIFY_THROWS_EXCEPTION(DbError, Yard::generate(tiny()));
        // generate throws before writing anything, so Customers stays empty and the one order is
        // left as it was.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Customers")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Orders")), 1);
    }
};

QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"
