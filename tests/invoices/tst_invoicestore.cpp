#include "InvoiceFixture.h"
#include "TestSupport.h"

#include "app/DbError.h"
#include "data/InvoiceStore.h"
#include "data/OrderStore.h"

#include <QtTest>

namespace {

InvoiceLine line(const QString &row, const QString &article, const QString &quantity, const QString &fee,
                 const QString &discount = QStringLiteral("0"))
{
    InvoiceLine l;
    l.row = row;
    l.articleCode = article;
    l.quantity = quantity;
    l.fee = fee;
    l.discount = discount;
    return l;
}

InvoiceDraft draft(const QString &number, const QList<InvoiceLine> &lines,
                   const QString &customer = QStringLiteral("5"))
{
    InvoiceDraft d;
    d.number = number;
    d.date = QStringLiteral("1402/01/12");
    d.vatPercent = 9;
    d.sellMode = QStringLiteral("1");
    d.comment = QStringLiteral(" paid at the gate ");
    d.customerCode = customer;
    d.lines = lines;
    return d;
}

// The draft a fill of customer 5 gives: Sand 30 and Gravel 20 at their prices, orders 1 to 4.
InvoiceDraft filledDraft(const QString &number)
{
    const OpenOrders open = OrderStore::openOrdersOf(QStringLiteral("5"));
    InvoiceDraft d = draft(number, {});
    for (int i = 0; i < open.lines.size(); ++i) {
        const OpenOrderLine &o = open.lines.at(i);
        d.lines << line(QString::number(i + 1), o.articleCode, NumberText::fromValue(o.loadSum),
                        NumberText::fromValue(o.articlePrice));
    }
    d.filledOrders = open.orderNumbers;
    return d;
}

void insertOrder(int number, int article, int customer)
{
    Sql::exec(QStringLiteral("INSERT INTO Orders (ORD_IND, ORD_Date, ORD_Article_Code, ORD_NetWeight, "
                             "ORD_FullWeight, ORD_CUST_Code, ORD_Invoiced) VALUES (?, '1402/01/12', ?, 100, 105, ?, "
                             "'FALSE')"),
              {number, article, customer});
}

QStringList lineRows(const Invoice &invoice)
{
    QStringList rows;
    for (const InvoiceLine &l : invoice.lines)
        rows << l.row + QLatin1Char('/') + l.articleCode + QLatin1Char('/') + l.quantity;
    return rows;
}

} // namespace

class TestInvoiceStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
        insertInvoiceFixture();
    }
    void cleanup() { m_folder.reset(); }

    void numberAndVatProposals()
    {
        QCOMPARE(InvoiceStore::nextNumber(), 1);
        QVERIFY(!InvoiceStore::largestVat());
        Sql::exec(QStringLiteral("INSERT INTO InvoiceList (ILST_Index, ILST_TaxPrecent, ILST_Mode, ILST_CUST_Code) "
                                 "VALUES (3, 9, '1', 5), (12, 6, '1', 5), (7, 10.5, '1', 6), (50, 20, '2', 5), "
                                 "(8, NULL, '1', 5)"));
        QCOMPARE(InvoiceStore::nextNumber(), 13); // kind "2" does not count
        QCOMPARE(*InvoiceStore::largestVat(), 10.5);
    }

    void customerBlock()
    {
        const std::optional<InvoiceCustomer> ali = InvoiceStore::customer(QStringLiteral("۵"));
        QVERIFY(ali);
        QCOMPARE(ali->code, QStringLiteral("5"));
        QCOMPARE(ali->name, QStringLiteral("Ali"));
        QCOMPARE(ali->telFax, QStringLiteral("111-222-333"));
        QCOMPARE(ali->city, QStringLiteral("Rey"));
        QCOMPARE(InvoiceStore::customer(QStringLiteral("6"))->telFax, QStringLiteral("444"));
        QVERIFY(!InvoiceStore::customer(QStringLiteral("8")));
        QVERIFY(!InvoiceStore::customer(QStringLiteral("x")));
    }

    void openOrdersSumPerArticle()
    {
        const OpenOrders open = OrderStore::openOrdersOf(QStringLiteral("5"));
        QCOMPARE(open.lines.size(), 2);
        QCOMPARE(open.lines[0].articleCode, QStringLiteral("5"));
        QCOMPARE(open.lines[0].articleName, QStringLiteral("Sand"));
        QCOMPARE(open.lines[0].loadSum.toDouble(), 30.0); // order 5 is invoiced already
        QCOMPARE(open.lines[0].articlePrice.toDouble(), 1000.0);
        QCOMPARE(open.lines[1].articleCode, QStringLiteral("7"));
        QCOMPARE(open.lines[1].loadSum.toDouble(), 20.0);
        QList<double> numbers = open.orderNumbers;
        std::sort(numbers.begin(), numbers.end());
        QCOMPARE(numbers, QList<double>({1, 2, 3, 4}));
        QVERIFY(OrderStore::openOrdersOf(QStringLiteral("8")).isEmpty());
        QVERIFY(OrderStore::openOrdersOf(QString()).isEmpty());
    }

    // The invoice bills the orders it was filled from: orders recorded since, hand-typed invoices and
    // edits mark nothing more; an edit that drops an article releases its orders; a delete releases all.
    void marksExactlyTheFilledOrders()
    {
        InvoiceDraft filled = filledDraft(QStringLiteral("12"));
        insertOrder(7, 5, 5); // recorded after the fill
        QVERIFY(InvoiceStore::save(filled, true).ok());
        QCOMPARE(orderStates(), QStringList({QStringLiteral("1:TRUE:12"), QStringLiteral("2:TRUE:12"),
                                             QStringLiteral("3:TRUE:12"), QStringLiteral("4:TRUE:12"),
                                             QStringLiteral("5:TRUE:3"), QStringLiteral("6:FALSE:"),
                                             QStringLiteral("7:FALSE:")}));

        // A hand-typed invoice for the same customer takes no order.
        QVERIFY(InvoiceStore::save(
                    draft(QStringLiteral("13"), {line(QStringLiteral("1"), QStringLiteral("5"),
                                                      QStringLiteral("5"), QStringLiteral("1000"))}),
                    true)
                    .ok());
        QCOMPARE(orderStates().at(6), QStringLiteral("7:FALSE:"));

        // Re-saving invoice 12 without the Gravel line: its order opens again, order 7 stays open.
        InvoiceDraft edited = draft(QStringLiteral("12"), {filled.lines.at(0)});
        QVERIFY(InvoiceStore::save(edited, false).ok());
        QCOMPARE(orderStates(), QStringList({QStringLiteral("1:TRUE:12"), QStringLiteral("2:TRUE:12"),
                                             QStringLiteral("3:TRUE:12"), QStringLiteral("4:FALSE:"),
                                             QStringLiteral("5:TRUE:3"), QStringLiteral("6:FALSE:"),
                                             QStringLiteral("7:FALSE:")}));

        QVERIFY(InvoiceStore::remove(QStringLiteral("12")).ok());
        QVERIFY(!InvoiceStore::load(QStringLiteral("12")));
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE Inv_ILST_Index = 12")).toInt(), 0);
        QCOMPARE(orderStates(), QStringList({QStringLiteral("1:FALSE:"), QStringLiteral("2:FALSE:"),
                                             QStringLiteral("3:FALSE:"), QStringLiteral("4:FALSE:"),
                                             QStringLiteral("5:TRUE:3"), QStringLiteral("6:FALSE:"),
                                             QStringLiteral("7:FALSE:")}));
        // A new fill brings them back, with order 7.
        QCOMPARE(OrderStore::openOrdersOf(QStringLiteral("5")).lines.at(0).loadSum.toDouble(), 35.0);
    }

    // Orders of another customer never follow an invoice, even when a customer was picked and another
    // code typed afterwards.
    void marksOnlyTheInvoicesCustomer()
    {
        InvoiceDraft d = filledDraft(QStringLiteral("12"));
        d.customerCode = QStringLiteral("6");
        QVERIFY(InvoiceStore::save(d, true).ok());
        QCOMPARE(orderStates(), QStringList({QStringLiteral("1:FALSE:"), QStringLiteral("2:FALSE:"),
                                             QStringLiteral("3:FALSE:"), QStringLiteral("4:FALSE:"),
                                             QStringLiteral("5:TRUE:3"), QStringLiteral("6:FALSE:")}));
    }

    void loadGivesBackWhatWasSaved()
    {
        InvoiceDraft d = draft(
            QStringLiteral("۱۲"), // Persian digits
            {line(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("1,000"),
                  QStringLiteral("100")),
             line(QStringLiteral("2"), QStringLiteral(""), QStringLiteral("0"), QStringLiteral("0")),
             line(QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("100.5")),
             line(QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("100"),
                  QStringLiteral("100"))});
        const InvoiceCheck check = InvoiceStore::check(d, true);
        QVERIFY(check.ok());
        QCOMPARE(check.storedLines, QList<int>({0, 2}));
        QCOMPARE(check.droppedLines, QList<int>({3})); // the untouched line 2 goes without a word
        QCOMPARE(check.totalPrice, 2181.0);            // 2071 + 109.545, not lowered by line 4
        QVERIFY(InvoiceStore::save(d, true).ok());

        const std::optional<Invoice> invoice = InvoiceStore::load(QStringLiteral("12"));
        QVERIFY(invoice);
        QCOMPARE(invoice->ILST_Date, QStringLiteral("1402/01/12"));
        QCOMPARE(invoice->ILST_TaxPrecent, QStringLiteral("9"));
        QCOMPARE(invoice->ILST_SellMode, QStringLiteral("1"));
        QCOMPARE(invoice->ILST_Comment, QStringLiteral("paid at the gate"));
        QCOMPARE(invoice->ILST_TotalPrice, QStringLiteral("2181"));
        QCOMPARE(invoice->ILST_CUST_Code, QStringLiteral("5"));
        QCOMPARE(lineRows(*invoice), QStringList({QStringLiteral("1/5/2"), QStringLiteral("3/7/1")}));
        QCOMPARE(invoice->lines[0].articleName, QStringLiteral("Sand"));
        QCOMPARE(invoice->lines[0].scale, QStringLiteral("تن"));
        QCOMPARE(invoice->lines[0].fee, QStringLiteral("1000"));
        QCOMPARE(invoice->lines[0].discount, QStringLiteral("100"));
        QCOMPARE(invoice->lines[1].fee, QStringLiteral("100.5"));

        // A kind "2" invoice of the same number keeps its own lines.
        Sql::exec(QStringLiteral("INSERT INTO Invoice (Inv_ILST_Index, Inv_Row, Inv_ArticleCode, Inv_QTY, Inv_Fee, "
                                 "Inv_Discount, Inv_ILST_Mode) VALUES (12, 2, 9, 1, 1, 0, '2')"));
        QCOMPARE(lineRows(*InvoiceStore::load(QStringLiteral("12"))),
                 QStringList({QStringLiteral("1/5/2"), QStringLiteral("3/7/1")}));
    }

    void storedTotalRoundsHalvesUp()
    {
        InvoiceDraft d = draft(QStringLiteral("1"), {line(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("2"),
                                                          QStringLiteral("566315.25"))});
        d.vatPercent = 9; // 1132630.5 and 101936.745 of tax: 1234567.245
        QCOMPARE(InvoiceStore::check(d, true).totalPrice, 1234567.0);
        d.vatPercent = 0;
        d.lines.first().fee = QStringLiteral("617283.75"); // 1234567.5
        QCOMPARE(InvoiceStore::check(d, true).totalPrice, 1234568.0);
    }

    void valuesItCannotHold_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("line");
        const int outOfRange = int(StoreResult::OutOfRange);
        QTest::newRow("negative quantity and fee") << "-7" << "-1000" << "0" << 9.0 << "1402/01/12" << outOfRange << "Inv_QTY" << 0;
        QTest::newRow("quantity past 15 digits") << "1e20" << "1000" << "0" << 9.0 << "1402/01/12" << outOfRange << "Inv_QTY" << 0;
        QTest::newRow("fee as an exponent") << "1" << "3e3" << "0" << 9.0 << "1402/01/12" << outOfRange << "Inv_Fee" << 0;
        QTest::newRow("more decimals than held") << "1.1234567" << "10" << "0" << 9.0 << "1402/01/12" << outOfRange << "Inv_QTY" << 0;
        QTest::newRow("negative discount") << "1" << "10" << "-1" << 9.0 << "1402/01/12" << outOfRange << "Inv_Discount" << 0;
        QTest::newRow("discount above the line") << "2" << "10" << "20.5" << 9.0 << "1402/01/12" << outOfRange << "Inv_Discount" << 0;
        QTest::newRow("line total past 15 digits") << "100000000" << "100000000" << "0" << 9.0 << "1402/01/12" << outOfRange << "Inv_LineTotal" << 0;
        QTest::newRow("invoice total past 15 digits") << "1" << "999999999999999" << "0" << 9.0 << "1402/01/12" << outOfRange << "ILST_TotalPrice" << -1;
        QTest::newRow("negative VAT") << "1" << "10" << "0" << -7.0 << "1402/01/12" << outOfRange << "ILST_TaxPrecent" << -1;
        QTest::newRow("VAT above 100") << "1" << "10" << "0" << 150.0 << "1402/01/12" << outOfRange << "ILST_TaxPrecent" << -1;
        QTest::newRow("infinite VAT") << "1" << "10" << "0" << qInf() << "1402/01/12" << outOfRange << "ILST_TaxPrecent" << -1;
        QTest::newRow("date of letters") << "1" << "10" << "0" << 9.0 << "abcd/ef/gh" << int(StoreResult::BadDate) << "ILST_Date" << -1;
        QTest::newRow("30 Esfand of a common year") << "1" << "10" << "0" << 9.0 << "1402/12/30" << int(StoreResult::BadDate) << "ILST_Date" << -1;
        QTest::newRow("no line to store") << "0" << "10" << "0" << 9.0 << "1402/01/12" << int(StoreResult::Missing) << "lines" << -1;
    }

    // What the screen would refuse, the store refuses too, whoever calls it; nothing is written.
    void valuesItCannotHold()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, fee);
        QFETCH(QString, discount);
        QFETCH(double, vat);
        QFETCH(QString, date);
        QFETCH(int, status);
        QFETCH(QString, field);
        QFETCH(int, line);
        InvoiceDraft d = draft(QStringLiteral("20"), {::line(QStringLiteral("1"), QStringLiteral("5"), quantity, fee, discount)});
        d.vatPercent = vat;
        d.date = date;
        const InvoiceCheck check = InvoiceStore::save(d, true);
        QCOMPARE(int(check.result.status), status);
        QCOMPARE(check.result.field, field);
        QCOMPARE(check.line, line);
        QCOMPARE(rowCount("InvoiceList"), 0);
        QCOMPARE(rowCount("Invoice"), 0);
    }

    // Two stations fill from customer 5's open orders; the second to save is refused with the orders
    // the first took, and bills nothing twice.
    void secondStationCannotBillTheSameOrders()
    {
        const InvoiceDraft mine = filledDraft(QStringLiteral("20"));
        {
            SecondStation other(m_folder->databaseFile());
            // The other station's save of invoice 21 from the same fill, as its store writes it.
            QVERIFY(other.exec(QStringLiteral("UPDATE Orders SET ORD_Invoiced = 'TRUE', ORD_Invoiced_No = '21' "
                                              "WHERE ORD_IND IN (1, 2, 3, 4)")));
        }
        const QStringList orders = orderStates();
        const InvoiceCheck check = InvoiceStore::save(mine, true);
        QCOMPARE(int(check.result.status), int(StoreResult::Invoiced));
        QCOMPARE(check.takenOrders, QList<double>({1, 2, 3, 4}));
        QCOMPARE(rowCount("InvoiceList"), 0);
        QCOMPARE(orderStates(), orders);

        // Saving an edit of the invoice that holds them is no conflict.
        InvoiceDraft edit = mine;
        edit.number = QStringLiteral("21");
        QVERIFY(InvoiceStore::save(edit, true).ok());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("article");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("line");
        QTest::newRow("no customer") << "20" << " " << "2" << "5" << int(StoreResult::Missing) << "ILST_CUST_Code" << -1;
        QTest::newRow("empty number") << "" << "5" << "2" << "5" << int(StoreResult::Missing) << "ILST_Index" << -1;
        QTest::newRow("number with a letter") << "2a" << "5" << "2" << "5" << int(StoreResult::NotANumber) << "ILST_Index" << -1;
        QTest::newRow("fractional number") << "2.5" << "5" << "2" << "5" << int(StoreResult::OutOfRange) << "ILST_Index" << -1;
        QTest::newRow("number of a stored invoice") << "3" << "5" << "2" << "5" << int(StoreResult::Duplicate) << "ILST_Index" << -1;
        QTest::newRow("unknown customer") << "20" << "8" << "2" << "5" << int(StoreResult::NotFound) << "ILST_CUST_Code" << -1;
        QTest::newRow("customer no number") << "20" << "x5" << "2" << "5" << int(StoreResult::NotFound) << "ILST_CUST_Code" << -1;
        QTest::newRow("unknown article") << "20" << "5" << "2" << "8" << int(StoreResult::NotFound) << "Inv_ArticleCode" << 1;
        QTest::newRow("no article") << "20" << "5" << "2" << "" << int(StoreResult::Missing) << "Inv_ArticleCode" << 1;
        QTest::newRow("quantity no number") << "20" << "5" << "2kg" << "5" << int(StoreResult::NotANumber) << "Inv_QTY" << 1;
    }

    // Refused before anything is written: the stored invoice 3 and the orders stay as they were.
    void refusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, customer);
        QFETCH(QString, quantity);
        QFETCH(QString, article);
        QFETCH(int, status);
        QFETCH(QString, field);
        QFETCH(int, line);
        QVERIFY(InvoiceStore::save(
                    draft(QStringLiteral("3"), {::line(QStringLiteral("1"), QStringLiteral("5"),
                                                       QStringLiteral("1"), QStringLiteral("10"))}),
                    true)
                    .ok());
        Sql::exec(QStringLiteral("INSERT INTO InvoiceList (ILST_Index, ILST_Mode, ILST_CUST_Code) VALUES (20, '2', 5)"));
        const QStringList orders = orderStates();

        InvoiceDraft d = draft(
            number,
            {::line(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("10")),
             ::line(QStringLiteral("2"), article, quantity, QStringLiteral("10"))},
            customer);
        d.filledOrders = {1, 2, 3, 4};
        const InvoiceCheck check = InvoiceStore::save(d, true);
        QCOMPARE(int(check.result.status), status);
        QCOMPARE(check.result.field, field);
        QCOMPARE(check.line, line);
        QCOMPARE(rowCount("InvoiceList"), 2);
        QCOMPARE(rowCount("Invoice"), 1);
        QCOMPARE(orderStates(), orders);
    }

    // A failure half-way (here the order marking) leaves the stored invoice and the orders as they were.
    void failureHalfWayChangesNothing()
    {
        QVERIFY(
            InvoiceStore::save(draft(QStringLiteral("12"), {line(QStringLiteral("1"), QStringLiteral("5"),
                                                                 QStringLiteral("1"), QStringLiteral("10"))}),
                               false)
                .ok());
        QVERIFY(
            InvoiceStore::save(draft(QStringLiteral("3"), {line(QStringLiteral("1"), QStringLiteral("5"),
                                                                QStringLiteral("1"), QStringLiteral("10"))}),
                               false)
                .ok());
        const Invoice before = *InvoiceStore::load(QStringLiteral("12"));
        const QStringList orders = orderStates();
        refuseWrites(QStringLiteral("refuse_marking"), QStringLiteral("UPDATE"), QStringLiteral("Orders"), {},
                     QStringLiteral("marking refused"));

        InvoiceDraft d = filledDraft(QStringLiteral("12"));
        bool thrown = false;
        try {
            InvoiceStore::save(d, false);
        } catch (const DbError &error) {
            thrown = true;
            QVERIFY(error.text().contains(QLatin1String("marking refused")));
        }
        QVERIFY(thrown);
        QVERIFY(!Sql::inTransaction());
        const Invoice after = *InvoiceStore::load(QStringLiteral("12"));
        QCOMPARE(lineRows(after), lineRows(before));
        QCOMPARE(after.ILST_TotalPrice, before.ILST_TotalPrice);
        QCOMPARE(orderStates(), orders);

        // Deleting invoice 3 fails at the release of its order 5: nothing goes.
        QVERIFY_THROWS_EXCEPTION(DbError, InvoiceStore::remove(QStringLiteral("3")));
        QVERIFY(InvoiceStore::load(QStringLiteral("3")));
        QCOMPARE(rowCount("Invoice"), 2);
        QCOMPARE(orderStates(), orders);
    }

    void list_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("All") << "All"
                             << ""
                             << ""
                             << QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1"),
                                            QStringLiteral("3")};
        QTest::newRow("This year") << "ThisYear"
                                   << ""
                                   << ""
                                   << QStringList{QStringLiteral("4"), QStringLiteral("2"),
                                                  QStringLiteral("1")};
        QTest::newRow("Selected dates")
            << "SelectedDate"
            << "1402/01/01"
            << "1402/01/10" << QStringList{QStringLiteral("2"), QStringLiteral("1")};
        QTest::newRow("Customer") << "CustomerSelected"
                                  << "6"
                                  << "" << QStringList{QStringLiteral("4")};
        QTest::newRow("First season")
            << "FirstSeason"
            << ""
            << "" << QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1")};
        QTest::newRow("Second season") << "SecondSeason" << "" << "" << QStringList();
    }

    // Newest first, the higher number first within a day; kind "2" (invoice 3) obeys the filter.
    void list()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, numbers);
        Sql::exec(QStringLiteral("INSERT INTO InvoiceList (ILST_Index, ILST_Date, ILST_TotalPrice, ILST_Mode, "
                                 "ILST_CUST_Code) VALUES (1, '1402/01/10', 2071, '1', 5), "
                                 "(2, '1402/01/10', 5, '1', 5), (3, '1401/12/01', 7, '2', 5), "
                                 "(4, '1402/02/01', 1234568, '1', 6), (5, '1402/02/01', 1, '3', 5), "
                                 "(6, '1402/02/01', 1, '1', 8)"));
        const RowSet rows = InvoiceStore::list({keyword, first, second, {1402, QStringLiteral("1402/02/01")}});
        QCOMPARE(rows.columns, InvoiceStore::listColumns());
        QStringList shown;
        for (int r = 0; r < rows.size(); ++r)
            shown << NumberText::fromValue(rows.value(r, QStringLiteral("ILST_Index")));
        QCOMPARE(shown, numbers);
        if (keyword == QLatin1String("All")) {
            QCOMPARE(rows.value(0, QStringLiteral("CUST_Name")).toString(), QStringLiteral("Sara"));
            QCOMPARE(rows.value(0, QStringLiteral("Phones")).toString(), QStringLiteral("444"));
            QCOMPARE(rows.value(1, QStringLiteral("Phones")).toString(), QStringLiteral("111 - 333 - 222"));
            QCOMPARE(rows.value(1, QStringLiteral("CUST_ECO_Code")).toString(), QStringLiteral("411"));
            QCOMPARE(rows.value(0, QStringLiteral("ILST_TotalPrice")).toDouble(), 1234568.0);
            QCOMPARE(NumberText::fromValue(rows.value(0, QStringLiteral("ILST_CUST_Code"))),
                     QStringLiteral("6"));
        }
    }

    // A file that could not be written since invoices began to go to the tax office has no queue:
    // its invoices still list, as not sent.
    void listsWithoutTheTaxQueue()
    {
        Sql::exec(QStringLiteral("INSERT INTO InvoiceList (ILST_Index, ILST_Date, ILST_TotalPrice, ILST_Mode, "
                                 "ILST_CUST_Code) VALUES (1, '1402/01/10', 2071, '1', 5)"));
        Sql::exec(QStringLiteral("DROP TABLE TaxQueue"));
        const RowSet rows = InvoiceStore::list({QStringLiteral("All"), {}, {}, {1402, QStringLiteral("1402/02/01")}});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, QStringLiteral("TaxStatus")).toString(), QStringLiteral("ارسال نشده"));
    }
};

QTEST_MAIN(TestInvoiceStore)
#include "tst_invoicestore.moc"
