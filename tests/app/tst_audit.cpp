#include "TestSupport.h"
#include "../invoices/InvoiceFixture.h"

#include "app/AuditTrail.h"
#include "app/Backup.h"
#include "app/DbError.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "data/ArticleStore.h"
#include "data/AuditStore.h"
#include "data/CostGroupStore.h"
#include "data/CostStore.h"
#include "data/CustomerStore.h"
#include "data/DocumentStore.h"
#include "data/InvoiceStore.h"
#include "data/OrderStore.h"
#include "data/SettingsStore.h"
#include "data/UserStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

Order order(const QString &number, double netWeight)
{
    Order o;
    o.ORD_IND = number;
    o.ORD_Date = QStringLiteral("1402/01/12");
    o.ORD_Time = QStringLiteral("08:15:00");
    o.ORD_Driver_Name = QStringLiteral("Hasan");
    o.ORD_Article_Code = QStringLiteral("5");
    o.ORD_CUST_Code = QStringLiteral("5");
    o.ORD_NetWeight = netWeight;
    o.ORD_FullWeight = 30000;
    return o;
}

InvoiceDraft invoice(const QString &number, const QString &fee)
{
    InvoiceDraft d;
    d.number = number;
    d.date = QStringLiteral("1402/01/12");
    d.sellMode = QStringLiteral("1");
    d.customerCode = QStringLiteral("5");
    InvoiceLine l;
    l.row = QStringLiteral("1");
    l.articleCode = QStringLiteral("5");
    l.quantity = QStringLiteral("10");
    l.fee = fee;
    d.lines << l;
    return d;
}

DocumentDraft document(const QString &number, const QString &price)
{
    DocumentLine l;
    l.groupId = QStringLiteral("1");
    l.costId = QStringLiteral("1");
    l.description = QStringLiteral("diesel");
    l.price = price;
    return {number, QStringLiteral("1402/01/12"), {l}};
}

UserInput user(const QString &login, const QString &password, const QString &name)
{
    UserInput u;
    u.USER_No = 7;
    u.USER_ID = login;
    u.USER_Name = name;
    u.password = password;
    u.USER_Roll = 1;
    return u;
}

int trailRows()
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM AuditTrail")).toInt();
}

struct Row
{
    QString user, table, key, action;
    QJsonObject before, after;
    QString oldText, newText;
};

Row lastRow()
{
    const RowSet rows = Sql::rows(QStringLiteral("SELECT AUD_User, AUD_Table, AUD_Key, AUD_Action, AUD_Old, AUD_New "
                                                 "FROM AuditTrail ORDER BY AUD_ID DESC LIMIT 1"));
    Row row;
    const QVariantList &r = rows.rows.first();
    row.user = r.at(0).toString();
    row.table = r.at(1).toString();
    row.key = r.at(2).toString();
    row.action = r.at(3).toString();
    row.oldText = r.at(4).toString();
    row.newText = r.at(5).toString();
    row.before = QJsonDocument::fromJson(row.oldText.toUtf8()).object();
    row.after = QJsonDocument::fromJson(row.newText.toUtf8()).object();
    return row;
}

// One kind of write: what is there before, the write itself, and the row it must leave. `before`
// and `after` list the changed fields exactly, with the values a manager must see (only those
// given in the maps are compared by value).
struct WriteCase
{
    const char *name;
    std::function<void()> prepare;
    std::function<void()> write;
    QString table;
    QString key;
    QString action;
    QStringList beforeFields;
    QStringList afterFields;
    QVariantMap beforeValues;
    QVariantMap afterValues;
};

const QString Insert = AuditTrail::insertAction();
const QString Update = AuditTrail::updateAction();
const QString Delete = AuditTrail::deleteAction();

void ok(const StoreResult &result)
{
    QVERIFY2(result.ok(), qPrintable(result.detail));
}

void ok(const InvoiceCheck &check)
{
    QVERIFY2(check.ok(), qPrintable(check.result.detail));
}

void ok(const DocumentCheck &check)
{
    QVERIFY2(check.ok(), qPrintable(check.result.detail));
}

const QList<WriteCase> &writeCases()
{
    static const QList<WriteCase> cases = {
        {"order added", [] {}, [] { ok(OrderStore::add(order(QStringLiteral("10"), 12000))); }, QStringLiteral("Orders"),
         QStringLiteral("10"), Insert, {}, {}, {}, {{QStringLiteral("ORD_NetWeight"), 12000}, {QStringLiteral("ORD_Driver_Name"), QStringLiteral("Hasan")}}},
        {"order weight changed", [] { ok(OrderStore::add(order(QStringLiteral("10"), 12000))); },
         [] { ok(OrderStore::update(order(QStringLiteral("10"), 12500))); }, QStringLiteral("Orders"), QStringLiteral("10"),
         Update, {QStringLiteral("ORD_NetWeight")}, {QStringLiteral("ORD_NetWeight")},
         {{QStringLiteral("ORD_NetWeight"), 12000}}, {{QStringLiteral("ORD_NetWeight"), 12500}}},
        {"order deleted", [] { ok(OrderStore::add(order(QStringLiteral("10"), 12000))); },
         [] { ok(OrderStore::remove(QStringLiteral("10"))); }, QStringLiteral("Orders"), QStringLiteral("10"), Delete, {}, {},
         {{QStringLiteral("ORD_IND"), 10}, {QStringLiteral("ORD_NetWeight"), 12000}}, {}},
        {"invoice added", [] {}, [] { ok(InvoiceStore::save(invoice(QStringLiteral("20"), QStringLiteral("1000")), true)); },
         QStringLiteral("InvoiceList"), QStringLiteral("20"), Insert, {}, {}, {},
         {{QStringLiteral("ILST_TotalPrice"), 10900}}},
        {"invoice fee changed", [] { ok(InvoiceStore::save(invoice(QStringLiteral("20"), QStringLiteral("1000")), true)); },
         [] { ok(InvoiceStore::save(invoice(QStringLiteral("20"), QStringLiteral("1200")), false)); },
         QStringLiteral("InvoiceList"), QStringLiteral("20"), Update,
         {QStringLiteral("ILST_TotalPrice"), QStringLiteral("Invoice")}, {QStringLiteral("ILST_TotalPrice"), QStringLiteral("Invoice")},
         {{QStringLiteral("ILST_TotalPrice"), 10900}}, {{QStringLiteral("ILST_TotalPrice"), 13080}}},
        {"invoice deleted", [] { ok(InvoiceStore::save(invoice(QStringLiteral("20"), QStringLiteral("1000")), true)); },
         [] { ok(InvoiceStore::remove(QStringLiteral("20"))); }, QStringLiteral("InvoiceList"), QStringLiteral("20"), Delete,
         {}, {}, {{QStringLiteral("ILST_Index"), 20}}, {}},
        {"document added",
         [] {
             ok(CostGroupStore::add({QStringLiteral("1"), QStringLiteral("Fuel")}));
             ok(CostStore::add({QStringLiteral("1"), QStringLiteral("Diesel"), QStringLiteral("1")}));
         },
         [] { ok(DocumentStore::save(document(QStringLiteral("3"), QStringLiteral("5000")), true)); },
         QStringLiteral("Documents"), QStringLiteral("3"), Insert, {}, {QStringLiteral("Documents")}, {}, {}},
        {"customer code changed",
         [] { ok(CustomerStore::add({QStringLiteral("8"), QStringLiteral("Reza")}, QStringLiteral("admin"))); },
         [] {
             ok(CustomerStore::update(QStringLiteral("8"), {QStringLiteral("9"), QStringLiteral("Reza")},
                                      QStringLiteral("admin")));
         },
         QStringLiteral("Customers"), QStringLiteral("9"), Update, {QStringLiteral("CUST_ID")}, {QStringLiteral("CUST_ID")},
         {{QStringLiteral("CUST_ID"), 8}}, {{QStringLiteral("CUST_ID"), 9}}},
        {"article deleted", [] {}, [] { ok(ArticleStore::remove(QStringLiteral("9"))); }, QStringLiteral("Articles"),
         QStringLiteral("9"), Delete, {}, {}, {{QStringLiteral("ARTC_Name"), QStringLiteral("Cement")}}, {}},
        {"cost group renamed", [] { ok(CostGroupStore::add({QStringLiteral("1"), QStringLiteral("Fuel")})); },
         [] { ok(CostGroupStore::update(QStringLiteral("1"), {QStringLiteral("1"), QStringLiteral("Diesel fuel")})); },
         QStringLiteral("CostsGroup"), QStringLiteral("1"), Update, {QStringLiteral("CSTG_Description")},
         {QStringLiteral("CSTG_Description")}, {{QStringLiteral("CSTG_Description"), QStringLiteral("Fuel")}},
         {{QStringLiteral("CSTG_Description"), QStringLiteral("Diesel fuel")}}},
        {"user's password changed",
         [] { ok(UserStore::add(user(QStringLiteral("clerk"), QStringLiteral("first-secret"), QStringLiteral("Ali")))); },
         [] {
             ok(UserStore::update(QStringLiteral("clerk"),
                                  user(QStringLiteral("clerk"), QStringLiteral("second-secret"), QStringLiteral("Ali"))));
         },
         QStringLiteral("Users"), QStringLiteral("clerk"), Update, {}, {QStringLiteral("USER_Password")}, {},
         {{QStringLiteral("USER_Password"), AuditTrail::passwordChanged()}}},
        {"profile changed", [] {},
         [] {
             CompanyProfile profile = SettingsStore::load();
             profile.COMP_Name = QStringLiteral("Kalvor sand");
             ok(SettingsStore::save(profile));
         },
         QStringLiteral("Settings"), QString(), Insert, {}, {}, {}, {{QStringLiteral("COMP_Name"), QStringLiteral("Kalvor sand")}}},
    };
    return cases;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestAudit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        CurrentUserID = QStringLiteral("manager");
        CurrentUserRoll = 0;
        insertInvoiceFixture();
    }
    void cleanup()
    {
        m_folder.reset();
        CurrentUserID.clear();
    }

    void eachWriteLeavesOneRow_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < writeCases().size(); ++i)
            QTest::newRow(writeCases().at(i).name) << i;
    }
    void eachWriteLeavesOneRow()
    {
        QFETCH(int, index);
        const WriteCase &c = writeCases().at(index);
        c.prepare();
        const int before = trailRows();
        CurrentUserID = QStringLiteral("clerk1");
        c.write();
        QCOMPARE(trailRows(), before + 1);
        const Row row = lastRow();
        QCOMPARE(row.user, QStringLiteral("clerk1"));
        QCOMPARE(row.table, c.table);
        QCOMPARE(row.key, c.key);
        QCOMPARE(row.action, c.action);
        if (c.action == Update) {
            QCOMPARE(sorted(row.before.keys()), sorted(c.beforeFields));
            QCOMPARE(sorted(row.after.keys()), sorted(c.afterFields));
        }
        if (c.action == Insert)
            QVERIFY(row.before.isEmpty());
        if (c.action == Delete)
            QVERIFY(row.after.isEmpty());
        for (auto it = c.beforeValues.begin(); it != c.beforeValues.end(); ++it)
            QCOMPARE(row.before.value(it.key()).toVariant(), it.value());
        for (auto it = c.afterValues.begin(); it != c.afterValues.end(); ++it)
            QCOMPARE(row.after.value(it.key()).toVariant(), it.value());
        for (const QString &field : c.afterFields)
            QVERIFY2(row.after.contains(field), qPrintable(field));
        // Never a password or its hash, whatever the write.
        QString whole;
        for (const QVariantList &r : Sql::rows(QStringLiteral("SELECT AUD_Old, AUD_New FROM AuditTrail")).rows)
            whole += r.at(0).toString() + r.at(1).toString();
        QVERIFY(!whole.contains(QLatin1String("secret")));
        QVERIFY(!whole.contains(QLatin1String("$argon2")));
        QVERIFY(AuditTrail::verify().whole);
    }

    void invoiceLinesShowOldAndNew()
    {
        ok(InvoiceStore::save(invoice(QStringLiteral("20"), QStringLiteral("1000")), true));
        ok(InvoiceStore::save(invoice(QStringLiteral("20"), QStringLiteral("1200")), false));
        const Row row = lastRow();
        QCOMPARE(row.before.value(QStringLiteral("Invoice")).toArray().first().toObject().value(QStringLiteral("Inv_Fee")).toInt(), 1000);
        QCOMPARE(row.after.value(QStringLiteral("Invoice")).toArray().first().toObject().value(QStringLiteral("Inv_Fee")).toInt(), 1200);
    }

    void failedWriteLeavesNoRow()
    {
        ok(OrderStore::add(order(QStringLiteral("10"), 12000)));
        const int before = trailRows();
        refuseWrites(QStringLiteral("refuse_order"), QStringLiteral("INSERT"), QStringLiteral("Orders"), {},
                     QStringLiteral("order refused"));
        QVERIFY_THROWS_EXCEPTION(DbError, OrderStore::update(order(QStringLiteral("10"), 12500)));
        QCOMPARE(trailRows(), before);
        // A refusal of the store's own checks writes nothing either.
        QVERIFY(!OrderStore::add(order(QStringLiteral("10"), 1)).ok());
        QCOMPARE(trailRows(), before);
    }

    void unwritableTrailFailsTheWrite()
    {
        refuseWrites(QStringLiteral("refuse_trail"), QStringLiteral("INSERT"), QStringLiteral("AuditTrail"), {},
                     QStringLiteral("trail refused"));
        QVERIFY_THROWS_EXCEPTION(DbError, OrderStore::add(order(QStringLiteral("10"), 12000)));
        QVERIFY(!OrderStore::load(QStringLiteral("10")));
        QVERIFY(!Sql::inTransaction());
    }

    void chainFindsTheFirstBreak_data()
    {
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<qint64>("brokenAt");
        QTest::newRow("row deleted") << QStringLiteral("DELETE FROM AuditTrail WHERE AUD_ID = 2") << qint64(3);
        QTest::newRow("values edited")
            << QStringLiteral("UPDATE AuditTrail SET AUD_New = replace(AUD_New, '12500', '9000') WHERE AUD_ID = 2")
            << qint64(2);
        QTest::newRow("user edited") << QStringLiteral("UPDATE AuditTrail SET AUD_User = 'someone' WHERE AUD_ID = 3")
                                     << qint64(3);
        QTest::newRow("row edited and rehashed")
            << QStringLiteral("UPDATE AuditTrail SET AUD_Key = '11', AUD_Hash = '00' WHERE AUD_ID = 2") << qint64(2);
    }
    void chainFindsTheFirstBreak()
    {
        QFETCH(QString, tampering);
        QFETCH(qint64, brokenAt);
        ok(OrderStore::add(order(QStringLiteral("10"), 12000)));
        ok(OrderStore::update(order(QStringLiteral("10"), 12500)));
        ok(OrderStore::remove(QStringLiteral("10")));
        ok(OrderStore::add(order(QStringLiteral("11"), 1000)));
        const AuditTrail::Check whole = AuditTrail::verify();
        QVERIFY(whole.whole);
        QCOMPARE(whole.rows, qint64(4));

        Sql::exec(tampering);
        const AuditTrail::Check broken = AuditTrail::verify();
        QVERIFY(!broken.whole);
        QCOMPARE(broken.brokenAt, brokenAt);
        QVERIFY(!broken.reason.isEmpty());
    }

    void historyShowsEveryVersion()
    {
        ok(InvoiceStore::save(invoice(QStringLiteral("20"), QStringLiteral("1000")), true));
        ok(InvoiceStore::save(invoice(QStringLiteral("20"), QStringLiteral("1200")), false));
        ok(InvoiceStore::remove(QStringLiteral("20")));
        const QList<AuditStore::Version> versions = AuditStore::history(QStringLiteral("InvoiceList"), QStringLiteral("20"));
        QCOMPARE(versions.size(), 3);
        QCOMPARE(versions.at(0).record.value(QStringLiteral("ILST_TotalPrice")).toInt(), 10900);
        QCOMPARE(versions.at(1).record.value(QStringLiteral("ILST_TotalPrice")).toInt(), 13080);
        // The fields the edit left alone are still in the second version.
        QCOMPARE(versions.at(1).record.value(QStringLiteral("ILST_CUST_Code")).toInt(), 5);
        QVERIFY(versions.at(1).changed.contains(QStringLiteral("ILST_TotalPrice")));
        QVERIFY(!versions.at(1).changed.contains(QStringLiteral("ILST_CUST_Code")));
        QVERIFY(versions.at(2).record.isEmpty());
        QCOMPARE(versions.at(2).action, Delete);
    }

    void historyOfARecordFromBeforeTheTrail()
    {
        Sql::exec(QStringLiteral("DELETE FROM AuditTrail"));
        ok(OrderStore::update(order(QStringLiteral("1"), 12500)));
        const QList<AuditStore::Version> versions = AuditStore::history(QStringLiteral("Orders"), QStringLiteral("1"));
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions.at(0).record.value(QStringLiteral("ORD_NetWeight")).toInt(), 100);
        QCOMPARE(versions.at(1).record.value(QStringLiteral("ORD_NetWeight")).toInt(), 12500);
        CurrentUserRoll = 1;
        QVERIFY(AuditStore::history(QStringLiteral("Orders"), QStringLiteral("1")).isEmpty());
        QCOMPARE(AuditStore::openList(PeriodFilter::Period{}, {}).fetchAll().size(), 0);
    }

    void listFilters()
    {
        ok(OrderStore::add(order(QStringLiteral("10"), 12000)));
        CurrentUserID = QStringLiteral("clerk1");
        ok(InvoiceStore::save(invoice(QStringLiteral("20"), QStringLiteral("1000")), true));
        ok(OrderStore::remove(QStringLiteral("10")));
        const auto keys = [](const AuditStore::Filter &filter) {
            QStringList found;
            const RowSet rows = AuditStore::openList(PeriodFilter::Period{}, filter).fetchAll();
            for (int r = 0; r < rows.size(); ++r)
                found << rows.value(r, QStringLiteral("AUD_Table")).toString() + QLatin1Char(':') +
                             rows.value(r, QStringLiteral("AUD_Key")).toString();
            return found;
        };
        QCOMPARE(keys({}), (QStringList{QStringLiteral("Orders:10"), QStringLiteral("InvoiceList:20"),
                                        QStringLiteral("Orders:10")}));
        QCOMPARE(keys({QStringLiteral("clerk1"), {}, {}}),
                 (QStringList{QStringLiteral("Orders:10"), QStringLiteral("InvoiceList:20")}));
        QCOMPARE(keys({{}, QStringLiteral("InvoiceList"), {}}), QStringList{QStringLiteral("InvoiceList:20")});
        QCOMPARE(keys({{}, {}, QStringLiteral("Hasan")}),
                 (QStringList{QStringLiteral("Orders:10"), QStringLiteral("Orders:10")}));
        QCOMPARE(AuditStore::users(), (QStringList{QStringLiteral("clerk1"), QStringLiteral("manager")}));
    }

    void backupAndRestoreLeaveTheirRows()
    {
        QTemporaryDir folder;
        ok(OrderStore::add(order(QStringLiteral("10"), 12000)));
        QVERIFY(Backup::makeBackup(folder.path()).ok);
        QCOMPARE(lastRow().table, QStringLiteral("Backup"));
        ok(OrderStore::remove(QStringLiteral("10")));
        QVERIFY(Backup::restore(folder.path()).ok);
        // The restored trail goes on from the backup's own last row, and stays whole.
        QCOMPARE(lastRow().action, QStringLiteral("بازیابی"));
        QCOMPARE(trailRows(), 2);
        QVERIFY(AuditTrail::verify().whole);
    }
};

QTEST_GUILESS_MAIN(TestAudit)
#include "tst_audit.moc"
