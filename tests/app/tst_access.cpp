#include "TestSupport.h"

#include "app/HandOver.h"
#include "app/Sql.h"
#include "data/ArticleStore.h"
#include "data/CostGroupStore.h"
#include "data/CostStore.h"
#include "data/CustomerStore.h"
#include "data/OrderStore.h"
#include "data/UserStore.h"

#include <QtTest>
#include <functional>

// Every write checks the signed-in role where it writes, whichever screen or button led there.
class TestAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

    static Order order(const QString &number)
    {
        Order o;
        o.ORD_IND = number;
        o.ORD_Date = QStringLiteral("1402/05/10");
        o.ORD_Article_Code = QStringLiteral("1");
        o.ORD_CUST_Code = QStringLiteral("1");
        o.ORD_NetWeight = 12000;
        o.ORD_FullWeight = 30000;
        return o;
    }

    static QString snapshot()
    {
        QStringList counts;
        for (const char *table : {"Customers", "Articles", "CostsGroup", "Costs", "Orders", "Users"})
            counts << Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toString();
        return counts.join(QLatin1Char(','));
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        CurrentUserRoll = 0;
        QVERIFY(CustomerStore::add({"1", "Ali"}, QStringLiteral("admin")).ok());
        QVERIFY(CustomerStore::add({"2", "Sara"}, QStringLiteral("admin")).ok());
        QVERIFY(ArticleStore::add({"1", "Sand"}).ok());
        QVERIFY(ArticleStore::add({"2", "Gravel"}).ok());
        QVERIFY(CostGroupStore::add({"1", "Office"}).ok());
        QVERIFY(CostGroupStore::add({"2", "Yard"}).ok());
        QVERIFY(CostStore::add({"1", "Paper", "1"}).ok());
        QVERIFY(OrderStore::add(order(QStringLiteral("1"))).ok());
        Sql::exec(QStringLiteral("INSERT INTO Users (USER_No, USER_ID, USER_Roll) VALUES (1, 'clerk', '1')"));
    }
    void cleanup()
    {
        CurrentUserRoll = 0;
        m_folder.reset();
    }

    void roleByWrite_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("write");

        const QStringList writes = {"order add",    "order update",   "order delete", "customer add",
                                    "customer edit", "customer delete", "article add", "article delete",
                                    "cost group add", "cost group delete", "cost add", "cost delete",
                                    "user add",     "user delete"};
        for (int role : {0, 1, 2}) {
            for (const QString &write : writes)
                QTest::addRow("role %d %s", role, qPrintable(write)) << role << write;
        }
    }

    void roleByWrite()
    {
        QFETCH(int, role);
        QFETCH(QString, write);

        const QMap<QString, std::function<StoreResult()>> writes = {
            {"order add", [] { return OrderStore::add(order(QStringLiteral("2"))); }},
            {"order update", [] { return OrderStore::update(order(QStringLiteral("1"))); }},
            {"order delete", [] { return OrderStore::remove(QStringLiteral("1")); }},
            {"customer add", [] { return CustomerStore::add({"3", "Reza"}, QStringLiteral("x")); }},
            {"customer edit", [] { return CustomerStore::update("2", {"2", "Sara B"}, QStringLiteral("x")); }},
            {"customer delete", [] { return CustomerStore::remove(QStringLiteral("2")); }},
            {"article add", [] { return ArticleStore::add({"3", "Stone"}); }},
            {"article delete", [] { return ArticleStore::remove(QStringLiteral("2")); }},
            {"cost group add", [] { return CostGroupStore::add({"3", "Trucks"}); }},
            {"cost group delete", [] { return CostGroupStore::remove(QStringLiteral("2")); }},
            {"cost add", [] { return CostStore::add({"2", "Ink", "1"}); }},
            {"cost delete", [] { return CostStore::remove(QStringLiteral("1")); }},
            {"user add",
             [] {
                 UserInput user;
                 user.USER_ID = QStringLiteral("new");
                 user.password = QStringLiteral("pw");
                 user.USER_Roll = 2;
                 return UserStore::add(user);
             }},
            {"user delete", [] { return UserStore::remove(QStringLiteral("clerk"), 1); }},
        };
        QVERIFY(writes.contains(write));
        const QString before = snapshot();
        const QString name = customerTwoName();
        CurrentUserRoll = role;
        const StoreResult result = writes.value(write)();
        CurrentUserRoll = 0;
        if (role == 2) {
            QCOMPARE(int(result.status), int(StoreResult::NotAllowed));
            QCOMPARE(result.detail,
                     QStringLiteral("شما به عنوان کاربر بیننده حق هیچگونه تغییرات در سیستم را ندارید."));
            QCOMPARE(snapshot(), before);
            QCOMPARE(customerTwoName(), name);
        } else {
            QVERIFY2(result.ok(), qPrintable(QString::number(result.status) + result.field));
        }
    }

private:
    static QString customerTwoName()
    {
        return Sql::scalar(QStringLiteral("SELECT CUST_Name FROM Customers WHERE CUST_ID = 2")).toString();
    }
};

QTEST_GUILESS_MAIN(TestAccess)
#include "tst_access.moc"
