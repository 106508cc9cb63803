#include "TestSupport.h"

#include "app/AppFolders.h"
#include "app/DataModule.h"
#include "app/DbError.h"
#include "app/QueryCursor.h"
#include "app/Schema.h"
#include "app/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

    static QStringList columnsOf(const QString &table)
    {
        QStringList names;
        QSqlQuery query = Sql::exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (query.next())
            names << query.value(1).toString();
        return names;
    }

private Q_SLOTS:
    void firstStartCreatesFoldersAndEmptyTables()
    {
        TestProgramFolder folder;
        folder.connect(TestProgramFolder::Start::Create);

        for (const char *name : {"DataBase", "Images", "Export", "DWN", "Temp", "UserInfo", "FileData"})
            QVERIFY2(QDir(folder.path() + QLatin1String(name)).exists(), name);
        QCOMPARE(DataBasePath, folder.path() + QStringLiteral("DataBase/"));
        QVERIFY(QFileInfo::exists(folder.databaseFile()));
        QVERIFY(FirstRun);

        QStringList tableNames;
        QSqlQuery query = Sql::exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        while (query.next())
            tableNames << query.value(0).toString();
        QCOMPARE(tableNames, QStringList({QStringLiteral("Articles"), QStringLiteral("Customers"), QStringLiteral("Costs"), QStringLiteral("Documents"), QStringLiteral("CostsGroup"), QStringLiteral("Invoice"),
                                          QStringLiteral("InvoiceList"), QStringLiteral("Orders"), QStringLiteral("Settings"), QStringLiteral("Users"),
                                          QStringLiteral("PendingWeighings"), QStringLiteral("TaxQueue"), QStringLiteral("AuditTrail")}));
        for (const Schema::Table &table : Schema::tables() + Schema::addedTables()) {
            QStringList expected;
            for (const Schema::Column &column : table.columns)
                expected << column.name;
            // Columns added since come last, as ALTER TABLE puts them in an older file.
            for (const Schema::AddedColumn &added : Schema::addedColumns())
                if (added.table == table.name)
                    expected << added.column.name;
            QCOMPARE(columnsOf(table.name), expected);
            QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table.name).toInt(), 0);
        }
        QCOMPARE(columnsOf(QStringLiteral("Costs")), QStringList({QStringLiteral("COST_ID"), QStringLiteral("COST_Name"), QStringLiteral("COST_CSTG_ID")}));
        QCOMPARE(columnsOf(QStringLiteral("Orders")).size(), 18);
        QCOMPARE(columnsOf(QStringLiteral("Orders")).last(), QStringLiteral("ORD_WeightSource"));
        QCOMPARE(columnsOf(QStringLiteral("Users")).size(), 9);
        // No temporary file of the creation is left behind.
        QCOMPARE(QDir(DataBasePath).entryList(QDir::Files), QStringList({QStringLiteral("KalvorSandInvoice.accdb")}));
    }

    void secondStartCreatesNothing()
    {
        TestProgramFolder folder;
        folder.connect();
        Sql::exec(QStringLiteral("INSERT INTO CostsGroup (CSTG_ID, CSTG_Description) VALUES (?, ?)"),
                  {1, QStringLiteral("حمل")});
        DM->close();
        FirstRun = false;

        folder.connect();
        QVERIFY(!FirstRun);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM CostsGroup")).toInt(), 1);
    }

    void removedDatabaseIsCreatedAgain()
    {
        TestProgramFolder folder;
        folder.connect();
        Sql::exec(QStringLiteral("INSERT INTO CostsGroup (CSTG_ID) VALUES (1)"));
        DM->close();
        FirstRun = false;
        QVERIFY(QFile::remove(folder.databaseFile()));

        folder.connect(TestProgramFolder::Start::Create);
        QVERIFY(FirstRun);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM CostsGroup")).toInt(), 0);
    }

    void existingFileIsUsedAsItIs()
    {
        TestProgramFolder folder;
        InitAppFolders();
        {
            QFile empty(folder.databaseFile());
            QVERIFY(empty.open(QIODevice::WriteOnly)); // an empty file is an empty SQLite database
        }
        folder.connect();
        QVERIFY(!FirstRun);
        QVERIFY(Sql::db().tables().isEmpty());
        try {
            Sql::exec(QStringLiteral("SELECT * FROM Orders"));
            QFAIL("a query on a missing table must fail");
        } catch (const DbError &error) {
            QVERIFY(error.detail().contains(QStringLiteral("Orders")));
            QCOMPARE(error.kind(), DbError::MissingSchema);
        }
    }

    void fileThatIsNoDatabaseReportsTheEngineText()
    {
        TestProgramFolder folder;
        InitAppFolders();
        {
            QFile junk(folder.databaseFile());
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(4096, 'x'));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, folder.connect());
    }

    void failedCreationLeavesNoFileAndReports()
    {
        TestProgramFolder folder;
        ErrorReportRecorder reports;
        InitAppFolders();
        // The database folder is taken by a file, so nothing can be created inside it.
        QVERIFY(QDir(DataBasePath).removeRecursively());
        {
            QFile blocker(folder.path() + QStringLiteral("DataBase"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString status = CreateDataBase(folder.databaseFile());
        QVERIFY(status != QStringLiteral("True"));
        QVERIFY(!FirstRun);
        QCOMPARE(reports.texts.size(), 1);
        QVERIFY(!QFileInfo::exists(folder.databaseFile()));
        QVERIFY(!DM->isOpen());
    }

    void textColumnsKeepTheirLengthAndIgnoreCase()
    {
        TestProgramFolder folder;
        folder.connect();
        Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND, ORD_Invoiced) VALUES (1, 'FALSE')"));
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders WHERE ORD_Invoiced = ?"),
                             {QStringLiteral("False")})
                     .toInt(),
                 1);
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_Car_P1) VALUES (?)"),
                                                    {QStringLiteral("1234")}));
        // Persian text counts characters, not bytes.
        Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_Car_P2) VALUES (?)"), {QStringLiteral("ب")});
    }

    void nextNumberAndTransactionGuard()
    {
        TestProgramFolder folder;
        folder.connect();
        QCOMPARE(Sql::nextNumber(QStringLiteral("Orders"), QStringLiteral("ORD_IND")), 1);
        for (int n : {1, 2, 7})
            Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND) VALUES (?)"), {n});
        QCOMPARE(Sql::nextNumber(QStringLiteral("Orders"), QStringLiteral("ORD_IND")), 8);
        QCOMPARE(Sql::nextNumber(QStringLiteral("Orders"), QStringLiteral("ORD_IND"), QStringLiteral("ORD_IND < ?"),
                                 {5}),
                 3);

        try {
            Transaction transaction;
            Sql::exec(QStringLiteral("DELETE FROM Orders"));
            Sql::exec(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
            transaction.commit();
        } catch (const DbError &) {
        }
        QVERIFY(!Sql::inTransaction());
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders")).toInt(), 3);

        {
            Transaction transaction;
            Sql::exec(QStringLiteral("DELETE FROM Orders WHERE ORD_IND = ?"), {7});
            transaction.commit();
        }
        QCOMPARE(Sql::nextNumber(QStringLiteral("Orders"), QStringLiteral("ORD_IND")), 3);
    }

    void nestedTransactionsAreOneUnit()
    {
        TestProgramFolder folder;
        folder.connect();
        auto count = [] { return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Orders")).toInt(); };
        auto insert = [](int n) { Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND) VALUES (?)"), {n}); };

        // Inner guards that commit join the outer unit; nothing is visible as committed before the outer.
        {
            Transaction outer;
            insert(1);
            {
                Transaction inner;
                QVERIFY(Sql::inTransaction());
                insert(2);
                QVERIFY(inner.commit());
            }
            QVERIFY(Sql::inTransaction());
            QVERIFY(outer.commit());
        }
        QVERIFY(!Sql::inTransaction());
        QCOMPARE(count(), 2);

        // An inner guard left without commit (a refusal) fails the unit: the outer rolls back.
        {
            Transaction outer;
            insert(3);
            {
                Transaction inner;
                insert(4);
            }
            {
                Transaction later; // the unit stays failed for every later guard
                QVERIFY(!later.commit());
            }
            QVERIFY(!outer.commit());
        }
        QVERIFY(!Sql::inTransaction());
        QCOMPARE(count(), 2);

        // A new unit after a failed one starts whole.
        {
            Transaction outer;
            insert(5);
            QVERIFY(outer.commit());
        }
        QCOMPARE(count(), 3);

        // An error thrown inside a nested unit leaves nothing of the unit written.
        try {
            Transaction outer;
            insert(6);
            Transaction inner;
            insert(7);
            Sql::exec(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
            inner.commit();
            outer.commit();
            QFAIL("the statement should have failed");
        } catch (const DbError &) {
        }
        QVERIFY(!Sql::inTransaction());
        QCOMPARE(count(), 3);
        // The connection is usable again and really left the transaction.
        {
            Transaction outer;
            insert(8);
            QVERIFY(outer.commit());
        }
        QCOMPARE(count(), 4);
    }

    // Rows come a batch at a time, as they are or through a mapper; an open statement keeps another
    // station from committing until the cursor is closed.
    void queryCursor()
    {
        TestProgramFolder folder;
        folder.connect();
        for (int n : {1, 2, 3})
            Sql::exec(QStringLiteral("INSERT INTO CostsGroup (CSTG_ID, CSTG_Description) VALUES (?, ?)"),
                      {n, QStringLiteral("g%1").arg(n)});
        const QStringList columns = {QStringLiteral("CSTG_ID"), QStringLiteral("CSTG_Description")};

        QueryCursor mapped(Sql::exec(QStringLiteral("SELECT CSTG_ID, CSTG_Description FROM CostsGroup "
                                                    "ORDER BY CSTG_ID DESC")),
                           {QStringLiteral("Label")}, [](const QSqlQuery &query) {
                               return QVariantList{query.value(1).toString() + QLatin1Char('#') +
                                                   query.value(0).toString()};
                           });
        const RowSet all = mapped.fetchAll();
        QCOMPARE(all.columns, QStringList{QStringLiteral("Label")});
        QCOMPARE(all.rows, (QList<QVariantList>{{QStringLiteral("g3#3")}, {QStringLiteral("g2#2")},
                                                {QStringLiteral("g1#1")}}));
        QVERIFY(mapped.atEnd());

        QueryCursor cursor(Sql::exec(QStringLiteral("SELECT CSTG_ID, CSTG_Description FROM CostsGroup "
                                                    "ORDER BY CSTG_ID")),
                           columns);
        const RowSet first = cursor.fetch(2);
        QCOMPARE(first.columns, columns);
        QCOMPARE(first.size(), 2);
        QCOMPARE(first.value(1, QStringLiteral("CSTG_Description")).toString(), QStringLiteral("g2"));
        QVERIFY(!cursor.atEnd());

        SecondStation other(folder.databaseFile());
        const QString insert = QStringLiteral("INSERT INTO CostsGroup (CSTG_ID) VALUES (9)");
        QVERIFY(!other.exec(insert)); // the open statement holds its read lock
        cursor.close();
        QVERIFY(cursor.atEnd());
        QVERIFY(cursor.fetch(5).isEmpty());
        QVERIFY(other.exec(insert));
        QCOMPARE(QueryCursor().fetchAll().size(), 0);
    }

    void indexesExistAfterOpen()
    {
        TestProgramFolder folder;
        folder.connect();
        const int count = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt();
        QCOMPARE(count, Schema::indexes().size());
        QCOMPARE(Sql::scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
