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
        QVERIFY(
            CustomerStore::add({QStringLiteral("1"), QStringLiteral("Ali")}, QStringLiteral("admin")).ok());
        QVERIFY(
            CustomerStore::add({QStringLiteral("2"), QStringLiteral("Sara")}, QStringLiteral("admin")).ok());
        QVERIFY(ArticleStore::add({QStringLiteral("1"), QStringLiteral("Sand")}).ok());
        QVERIFY(ArticleStore::add({QStringLiteral("2"), QStringLiteral("Gravel")}).ok());
        QVERIFY(CostGroupStore::add({QStringLiteral("1"), QStringLiteral("Office")}).ok());
        QVERIFY(CostGroupStore::add({QStringLiteral("2"), QStringLiteral("Yard")}).ok());
        QVERIFY(CostStore::add({QStringLiteral("1"), QStringLiteral("Paper"), QStringLiteral("1")}).ok());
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

        const QStringList writes = {QStringLiteral("order add"),      QStringLiteral("order update"),
                                    QStringLiteral("order delete"),   QStringLiteral("customer add"),
                                    QStringLiteral("customer edit"),  QStringLiteral("customer delete"),
                                    QStringLiteral("article add"),    QStringLiteral("article delete"),
                                    QStringLiteral("cost group add"), QStringLiteral("cost group delete"),
                                    QStringLiteral("cost add"),       QStringLiteral("cost delete"),
                                    QStringLiteral("user add"),       QStringLiteral("user delete")};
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
            {QStringLiteral("order add"), [] { return OrderStore::add(order(QStringLiteral("2"))); }},
            {QStringLiteral("order update"), [] { return OrderStore::update(order(QStringLiteral("1"))); }},
            {QStringLiteral("order delete"), [] { return OrderStore::remove(QStringLiteral("1")); }},
            {QStringLiteral("customer add"),
             [] {
                 return CustomerStore::add({QStringLiteral("3"), QStringLiteral("Reza")},
                                           QStringLiteral("x"));
             }},
            {QStringLiteral("customer edit"),
             [] {
                 return CustomerStore::update(QStringLiteral("2"),
                                              {QStringLiteral("2"), QStringLiteral("Sara B")},
                                              QStringLiteral("x"));
             }},
            {QStringLiteral("customer delete"), [] { return CustomerStore::remove(QStringLiteral("2")); }},
            {QStringLiteral("article add"),
             [] {
                 return ArticleStore::add({QStringLiteral("3"), QStringLiteral("Stone")});
             }},
            {QStringLiteral("article delete"), [] { return ArticleStore::remove(QStringLiteral("2")); }},
            {QStringLiteral("cost group add"),
             [] {
                 return CostGroupStore::add({QStringLiteral("3"), QStringLiteral("Trucks")});
             }},
            {QStringLiteral("cost group delete"), [] { return CostGroupStore::remove(QStringLiteral("2")); }},
            {QStringLiteral("cost add"),
             [] {
                 return CostStore::add({QStringLiteral("2"), QStringLiteral("Ink"), QStringLiteral("1")});
             }},
            {QStringLiteral("cost delete"), [] { return CostStore::remove(QStringLiteral("1")); }},
            {QStringLiteral("user add"),
             [] {
                 UserInput user;
                 user.USER_ID = QStringLiteral("new");
                 user.password = QStringLiteral("pw");
                 user.USER_Roll = 2;
                 return UserStore::add(user);
             }},
            {QStringLiteral("user delete"), [] { return UserStore::remove(QStringLiteral("clerk"), 1); }},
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
