/*
 * Tests ListKinds and InvoiceStore directly, without widgets. ListKinds::load turns a kind and a
 * ListInput into a ListResult holding the caption, a RowSet of rows, the index of the preselected
 * row, column descriptions and a report flag. inputsOf names the slot values a kind reads, and
 * printRows and printHeadingName supply data for printing. Each test gets a fresh program folder
 * filled with the list fixture.
 */
#include "ListFixture.h"
#include "TestSupport.h"

#include "app/Sql.h"
#include "data/InvoiceStore.h"
#include "masterdata/ListKinds.h"
#include "util/NumberText.h"

#include <QtTest>

class TestListKinds : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

    // Converts each first cell with NumberText::fromValue so that numeric ids compare as text such
    // as "12".
    static QStringList firstColumn(const RowSet &rows)
    {
        QStringList values;
        for (const QVariantList &row : rows.rows)
            values << NumberText::fromValue(row.at(0));
        return values;
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        insertListFixture();
    }
    void cleanup() { m_folder.reset(); }

    // Here selected is a row index, not a code. For example, kind 2 with code 13 expects 1,
    // because the rows are 12, 13 and 14. Unknown or empty codes expect 0, and the column count
    // includes hidden columns.
    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code"); // the input slot the kind reads
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("columns");

        QTest::newRow("0 invoices") << 0 << "12"
                                    << "Ѻ فاکتورهای مشتری « Ali »"
                                    << QStringList{QStringLiteral("2"), QStringLiteral("1")} << 0 << 8;
        QTest::newRow("0 without invoices") << 0 << "14"
                                            << "Ѻ فاکتورهای مشتری" << QStringList() << 0 << 8;
        QTest::newRow("0 empty code") << 0 << ""
                                      << "Ѻ فاکتورهای مشتری" << QStringList() << 0 << 8;
        QTest::newRow("1 articles") << 1 << "2"
                                    << "Ѻ لیست محصولات"
                                    << QStringList{QStringLiteral("1"), QStringLiteral("2")} << 1 << 8;
        QTest::newRow("1 no preselection")
            << 1 << ""
            << "Ѻ لیست محصولات" << QStringList{QStringLiteral("1"), QStringLiteral("2")} << 0 << 8;
        QTest::newRow("2 customers") << 2 << "13"
                                     << "Ѻ لیست مشتری ها"
                                     << QStringList{QStringLiteral("12"), QStringLiteral("13"),
                                                    QStringLiteral("14")}
                                     << 1 << 17;
        QTest::newRow("3 unknown code")
            << 3 << "99"
            << "Ѻ لیست مشتری ها"
            << QStringList{QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")} << 0 << 17;
        QTest::newRow("4 cost groups")
            << 4 << "2"
            << "Ѻ لیست گروه هزینه ها"
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")} << 1 << 2;
        QTest::newRow("5 costs of a group")
            << 5 << "1"
            << "Ѻ لیست هزینه ها" << QStringList{QStringLiteral("10"), QStringLiteral("11")} << 1 << 4;
        // The group "x" is not a number, so no rows are loaded, while all 4 columns are still
        // described.
        QTest::newRow("5 group not a number") << 5 << "x"
                                              << "Ѻ لیست هزینه ها" << QStringList() << 0 << 4;
        QTest::newRow("6 customer's orders")
            << 6 << "12"
            << "Ѻ حواله های مشتری « Ali »" << QStringList{QStringLiteral("2"), QStringLiteral("1")} << 0
            << 15;
        QTest::newRow("6 not a number") << 6 << "12b"
                                        << "Ѻ حواله های مشتری" << QStringList() << 0 << 15;
        QTest::newRow("7 article's sales")
            << 7 << "1"
            << "Ѻ لیست فروش محصول « Sand »" << QStringList{QStringLiteral("1"), QStringLiteral("3")} << 0
            << 15;
        QTest::newRow("8 cost's documents")
            << 8 << "10"
            << "Ѻ لیست هزینه ها « Diesel »" << QStringList{QStringLiteral("1")} << 0 << 9;
        QTest::newRow("8 empty code") << 8 << ""
                                      << "Ѻ لیست هزینه ها" << QStringList() << 0 << 9;
        // Kind 9 reads no slot and returns an empty caption, no rows and no columns.
        QTest::newRow("9 loads nothing") << 9 << "1"
                                         << "" << QStringList() << 0 << 0;
    }

    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        QFETCH(int, columns);

        // Every slot but the one the kind reads holds something misleading.
        ListInput input{QStringLiteral("13"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("20")};
        // Routes the row's code into the slot its kind reads. Kind 5 also sets cost 11, which is
        // why it expects row 1 of costs 10 and 11.
        if (kind == 0 || kind == 2 || kind == 3 || kind == 6)
            input.customerCode = code;
        else if (kind == 1 || kind == 7)
            input.articleCode = code;
        else if (kind == 4)
            input.costGroupId = code;
        else if (kind == 5) {
            input.costGroupId = code;
            input.costId = QStringLiteral("11");
        } else if (kind == 8)
            input.costId = code;

        const ListResult result = ListKinds::load(kind, input);
        QCOMPARE(result.title, title);
        QCOMPARE(firstColumn(result.rows), rows);
        QCOMPARE(result.selectedRow, selected);
        // The RowSet columns and the column descriptions must line up one to one: field c of the
        // descriptions names row column c.
        QCOMPARE(result.columns.size(), columns);
        QCOMPARE(result.rows.columns.size(), columns);
        for (int c = 0; c < columns; ++c)
            QCOMPARE(result.rows.columns.at(c), result.columns.at(c).field);
        QCOMPARE(result.report, kind == 0 || (kind >= 6 && kind <= 8));
    }

    // Empty parts are left out and the rest are trimmed, then joined with " - ". For example, "
    // 111", "333 " and "" give "111 - 333".
    void invoiceTelephoneCell_data()
    {
        QTest::addColumn<QString>("phone1");
        QTest::addColumn<QString>("phone2");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("cell");
        QTest::newRow("telephone and fax") << "111"
                                           << ""
                                           << "222"
                                           << "111 - 222";
        QTest::newRow("two telephones") << " 111"
                                        << "333 "
                                        << ""
                                        << "111 - 333";
        QTest::newRow("first telephone only") << "111"
                                              << ""
                                              << ""
                                              << "111";
        QTest::newRow("fax only") << ""
                                  << ""
                                  << "222"
                                  << "222";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "";
    }

    void invoiceTelephoneCell()
    {
        QFETCH(QString, phone1);
        QFETCH(QString, phone2);
        QFETCH(QString, fax);
        QFETCH(QString, cell);
        QCOMPARE(InvoiceStore::telephoneText(phone1, phone2, fax), cell);
    }

    void invoiceRowsCarryTheirCells()
    {
        // Only the first ListInput member, the customer code, is given here; the others stay
        // empty.
        const ListResult ali = ListKinds::load(0, {QStringLiteral("12")});
        QCOMPARE(ali.rows.value(0, QStringLiteral("Phones")).toString(), QStringLiteral("111 - 222"));
        QCOMPARE(NumberText::money(ali.rows.value(1, QStringLiteral("ILST_TotalPrice"))),
                 QStringLiteral("100,000"));
        // Column 6 holds money and column 7 has width 0.
        QCOMPARE(ali.columns.at(6).format, GridColumn::Money);
        QCOMPARE(ali.columns.at(7).width, 0);
        const ListResult sara = ListKinds::load(0, {QStringLiteral("13")});
        QCOMPARE(sara.rows.value(0, QStringLiteral("Phones")).toString(), QStringLiteral("111 - 333"));
    }

    void orderRowsCarryPlateAndLoadWeight()
    {
        // The second member is the article code, so this loads the sales of article 1.
        const ListResult sales = ListKinds::load(7, {QString(), QStringLiteral("1")});
        QCOMPARE(sales.rows.value(0, QStringLiteral("Plate")).toString(), QStringLiteral("67 - 345 ب 12"));
        QCOMPARE(NumberText::money(sales.rows.value(0, QStringLiteral("LoadWeight"))),
                 QStringLiteral("18,000"));
        // An order without its empty weight gives an empty difference, not an error.
        QVERIFY(sales.rows.value(1, QStringLiteral("LoadWeight")).isNull());
        // A null LoadWeight formats as an empty string rather than as 0.
        QCOMPARE(NumberText::money(sales.rows.value(1, QStringLiteral("LoadWeight"))), QString());
        QCOMPARE(sales.columns.at(4).header, QStringLiteral("نوع خودرو "));
    }

    // Article names are trimmed on load, but customer names keep their spaces, as " Ali " shows.
    void articleListIsTrimmedCustomerListIsNot()
    {
        QCOMPARE(ListKinds::load(1, {}).rows.value(1, QStringLiteral("ARTC_Name")).toString(),
                 QStringLiteral("Gravel"));
        QCOMPARE(ListKinds::load(2, {}).rows.value(0, QStringLiteral("CUST_Name")).toString(),
                 QStringLiteral(" Ali "));
    }

    // Each kind reports only the slots it reads, and kind 5 reads two: the group and the cost.
    // Kind 9 reads none.
    void inputsOfReadOnlyTheKindsSlots()
    {
        const ListInput input{QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("2"),
                              QStringLiteral("20")};
        QCOMPARE(ListKinds::inputsOf(0, input), QStringList{QStringLiteral("12")});
        QCOMPARE(ListKinds::inputsOf(1, input), QStringList{QStringLiteral("1")});
        QCOMPARE(ListKinds::inputsOf(3, input), QStringList{QStringLiteral("12")});
        QCOMPARE(ListKinds::inputsOf(4, input), QStringList{QStringLiteral("2")});
        QCOMPARE(ListKinds::inputsOf(5, input), QStringList({QStringLiteral("2"), QStringLiteral("20")}));
        QCOMPARE(ListKinds::inputsOf(7, input), QStringList{QStringLiteral("1")});
        QCOMPARE(ListKinds::inputsOf(8, input), QStringList{QStringLiteral("20")});
        QCOMPARE(ListKinds::inputsOf(9, input), QStringList());
    }

    // printRows for kind 8 lists only the given cost's documents, and kind 6 adds customer and
    // article columns. An empty article code prints nothing. printHeadingName keeps names
    // untrimmed, so article 2 gives " Gravel " while load trims it. The code " 12 " still finds
    // customer 12, and the unknown article 5 gives an empty name.
    void printing()
    {
        // Kind 8 prints the listed cost's documents only.
        const RowSet documents =
            ListKinds::printRows(8, {QString(), QString(), QString(), QStringLiteral("11")});
        QCOMPARE(firstColumn(documents), QStringList({QStringLiteral("1")}));
        QCOMPARE(documents.value(0, QStringLiteral("DOC_Price")).toDouble(), 7000.0);
        const RowSet orders = ListKinds::printRows(6, {QStringLiteral("12")});
        QCOMPARE(firstColumn(orders), QStringList({QStringLiteral("2"), QStringLiteral("1")}));
        QVERIFY(orders.columnIndex(QStringLiteral("CUST_Phone1")) >= 0);
        QVERIFY(orders.columnIndex(QStringLiteral("ARTC_Price")) >= 0);
        QCOMPARE(ListKinds::printRows(0, {QStringLiteral("12")}).size(), 2);
        QVERIFY(ListKinds::printRows(7, {QString(), QString()}).isEmpty());
        QCOMPARE(ListKinds::printHeadingName(6, {QStringLiteral(" 12 ")}), QStringLiteral(" Ali "));
        QCOMPARE(ListKinds::printHeadingName(7, {QString(), QStringLiteral("2")}),
                 QStringLiteral(" Gravel "));
        QVERIFY(ListKinds::printHeadingName(7, {QString(), QStringLiteral("5")}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestListKinds)
#include "tst_listkinds.moc"
