/*
 * Checks that the order and article stores refuse numbers and dates the program cannot hold, and
 * that nothing reaches the table when they do. Each test gets a fresh program folder holding
 * customer 1 and article 1. The data-driven tests change one field of an otherwise valid record,
 * then compare the status, the field the result names and the table's row count. The last test
 * writes order numbers straight through SQL, past the stores, and checks that the next-number
 * proposal refuses with a DbError instead of proposing a wrong number.
 */
#include "TestSupport.h"

#include "app/DbError.h"
#include "app/Sql.h"
#include "data/ArticleStore.h"
#include "data/CustomerStore.h"
#include "data/OrderStore.h"
#include "util/ValueRules.h"

#include <QtTest>

// Numbers and dates the program cannot hold are refused by the stores before anything is written.
class TestValueRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

    // A valid order that refers to customer 1 and article 1 from init. Each row of orderFields
    // replaces exactly one field of it, so any refusal comes from that field.
    static Order order(const QString &number)
    {
        Order o;
        o.ORD_IND = number;
        o.ORD_Date = QStringLiteral("1402/05/10");
        o.ORD_Time = QStringLiteral("08:15:00");
        o.ORD_Article_Code = QStringLiteral("1");
        o.ORD_CUST_Code = QStringLiteral("1");
        o.ORD_NetWeight = 12000;
        o.ORD_FullWeight = 30000;
        return o;
    }

    // The table name is pasted into the SQL text, so only the literal table names of these tests
    // are passed here.
    static int rows(const char *table)
    {
        return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

private Q_SLOTS:
    // Customer 1 and article 1 exist before each test. This is why a saved article in
    // masterDataNumbers leaves two rows and a refused one leaves one.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        QVERIFY(
            CustomerStore::add({QStringLiteral("1"), QStringLiteral("Ali")}, QStringLiteral("admin")).ok());
        QVERIFY(ArticleStore::add({QStringLiteral("1"), QStringLiteral("Sand")}).ok());
    }
    void cleanup() { m_folder.reset(); }

    void orderFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("status");

        // The bound for order numbers lies between 999999999999999 (accepted) and 10^15 (refused),
        // and 2^53 + 1 is refused too. Zero, negatives, fractions and exponent forms are out of
        // range, while "1,234" with separators is accepted. Dates must be zero-padded Western
        // digits of a real day: 1402/12/30 is refused but 1403/12/30 is accepted.
        const int range = StoreResult::OutOfRange;
        QTest::newRow("twenty nines") << "ORD_IND" << QString(20, QLatin1Char('9')) << range;
        QTest::newRow("2^53 + 1") << "ORD_IND" << "9007199254740993" << range;
        QTest::newRow("10^15") << "ORD_IND" << "1000000000000000" << range;
        QTest::newRow("largest") << "ORD_IND" << "999999999999999" << int(StoreResult::Done);
        QTest::newRow("with separators") << "ORD_IND" << "1,234" << int(StoreResult::Done);
        QTest::newRow("3e3") << "ORD_IND" << "3e3" << range;
        QTest::newRow("-7") << "ORD_IND" << "-7" << range;
        QTest::newRow("0") << "ORD_IND" << "0" << range;
        QTest::newRow("fraction") << "ORD_IND" << "7.5" << range;
        QTest::newRow("inf") << "ORD_IND" << "inf" << int(StoreResult::NotANumber);
        QTest::newRow("1e300") << "ORD_IND" << "1e300" << range;
        QTest::newRow("customer code 10^15") << "ORD_CUST_Code" << "1000000000000000" << range;
        QTest::newRow("customer code 1E3") << "ORD_CUST_Code" << "1E3" << range;
        QTest::newRow("weight 10^15") << "ORD_FullWeight" << "1e15" << range;
        QTest::newRow("weight infinite") << "ORD_FullWeight" << "inf" << range;
        QTest::newRow("date 1402/12/30 (not leap)") << "ORD_Date" << "1402/12/30" << int(StoreResult::BadDate);
        QTest::newRow("date 1403/12/30 (leap)") << "ORD_Date" << "1403/12/30" << int(StoreResult::Done);
        QTest::newRow("date 1402/07/31") << "ORD_Date" << "1402/07/31" << int(StoreResult::BadDate);
        QTest::newRow("date unpadded") << "ORD_Date" << "1402/1/5" << int(StoreResult::BadDate);
        QTest::newRow("date Persian digits") << "ORD_Date" << "۱۴۰۲/۰۱/۰۵" << int(StoreResult::BadDate);
        QTest::newRow("date text") << "ORD_Date" << "yesterday" << int(StoreResult::BadDate);
    }

    void orderFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, status);

        // Order number 5 is the base. The branches below swap in the row's value, with
        // ORD_FullWeight as the fallthrough.
        Order o = order(QStringLiteral("5"));
        if (field == QLatin1String("ORD_IND"))
            o.ORD_IND = value;
        else if (field == QLatin1String("ORD_CUST_Code"))
            o.ORD_CUST_Code = value;
        else if (field == QLatin1String("ORD_Date"))
            o.ORD_Date = value;
        else
            o.ORD_FullWeight = value.toDouble();
        const StoreResult result = OrderStore::add(o);
        QCOMPARE(int(result.status), status);
        // One row only on Done proves that every refusal happens before anything is written.
        QCOMPARE(rows("Orders"), status == StoreResult::Done ? 1 : 0);
        if (!result.ok()) {
            QCOMPARE(result.field, field);
            // Every refusal must name the offending field and give a non-empty warning text for
            // the label passed.
            QVERIFY(!storeWarningText(result, QStringLiteral("شماره")).isEmpty());
        }
    }

    void masterDataNumbers_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");

        // A successful save names no field, so the expected field is empty.
        QTest::newRow("good") << "2" << "1,500,000" << int(StoreResult::Done) << "";
        QTest::newRow("code 10^15") << "1000000000000000" << "1" << int(StoreResult::OutOfRange) << "ARTC_Code";
        QTest::newRow("code 3e3") << "3e3" << "1" << int(StoreResult::OutOfRange) << "ARTC_Code";
        QTest::newRow("price negative") << "2" << "-7" << int(StoreResult::OutOfRange) << "ARTC_Price";
        QTest::newRow("price 1e300") << "2" << "1e300" << int(StoreResult::OutOfRange) << "ARTC_Price";
        QTest::newRow("price inf") << "2" << "inf" << int(StoreResult::NotANumber) << "ARTC_Price";
    }

    void masterDataNumbers()
    {
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(int, status);
        QFETCH(QString, field);

        Article article{code, QStringLiteral("Gravel")};
        article.ARTC_Price = price;
        const StoreResult result = ArticleStore::add(article);
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.field, field);
        QCOMPARE(rows("Articles"), status == StoreResult::Done ? 2 : 1);
    }

    // "Largest + 1" over a stored number the program could not have written gives a message, not a
    // wrong proposal.
    void nextNumberOverStoredOutOfRange_data()
    {
        // Each stored value sits beside 7, the only row the program could have written.
        // 999999999999999 counts as out of range here because adding one gives 10^15.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("1E20") << QVariant(1e20);
        QTest::newRow("2^53 + 1") << QVariant(9007199254740993.0);
        QTest::newRow("largest") << QVariant(999999999999999.0);
        QTest::newRow("text") << QVariant(QStringLiteral("A12"));
    }

    void nextNumberOverStoredOutOfRange()
    {
        QFETCH(QVariant, stored);
        // The stores are bypassed so that values they would refuse can reach the table.
        Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND) VALUES (?), (?)"), {7, stored});
        try {
            OrderStore::nextNumber();
            QFAIL("no refusal");
        } catch (const DbError &error) {
            QVERIFY2(error.text().contains(QStringLiteral("شماره را خودتان درج کنید")), qPrintable(error.text()));
        }
        // With only 7 left the proposal is 8, which shows that the refusal came from the planted
        // row.
        Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_IND <> 7"));
        QCOMPARE(OrderStore::nextNumber(), qint64(8));
        // 999999999999998 + 1 gives 999999999999999, the largest proposal that is still allowed.
        Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND) VALUES (?)"), {999999999999998.0});
        QCOMPARE(OrderStore::nextNumber(), qint64(999999999999999));
    }
};

QTEST_GUILESS_MAIN(TestValueRules)
#include "tst_valuerules.moc"
