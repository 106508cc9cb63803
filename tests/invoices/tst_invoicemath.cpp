/*
 * Checks the invoice arithmetic helpers against fixed cases. The cases cover line amounts and
 * column totals on Decimal values, rounding to whole rials under a fifteen-digit ceiling, amounts
 * in words, and reading cells that hold doubles or text with Persian or Arabic-Indic digits and
 * thousands separators. Each data-driven test pairs a _data slot, which builds named rows, with a
 * slot that fetches them by column name, so the QFETCH types must match the columns. Most results
 * are compared as Decimal::toString text, so the exact digits, fraction included, must match.
 */
#include "util/AmountToWords.h"
#include "util/Decimal.h"
#include "util/InvoiceMath.h"
#include "util/LineMath.h"

#include <QtTest>

namespace {
// Turns UTF-8 literals into a QStringList for the expected-amount column.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}
} // namespace

class TestInvoiceMath : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void line_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QStringList>("amounts"); // total, after discount, tax, grand total
        // 2 × 1000 = 2000, less 100 gives 1900, 9% of that is 171, and 1900 + 171 = 2071.
        QTest::newRow("2 x 1000, discount 100, VAT 9") << "2" << "1000" << "100" << "9"
                                                      << texts({"2000", "1900", "171", "2071"});
        // Lines keep their fractions: only the footer rounds.
        QTest::newRow("fractions stay") << "3" << "333.5" << "0" << "9.5"
                                        << texts({"1000.5", "1000.5", "95.0475", "1095.5475"});
        // A discount of 150 on 100 is not clamped: 100 becomes -50 after discount, the 10% tax is
        // -5, and the grand total is -55.
        QTest::newRow("discount past the total") << "1" << "100" << "150" << "10"
                                                 << texts({"100", "-50", "-5", "-55"});
    }

    void line()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, fee);
        QFETCH(QString, discount);
        QFETCH(QString, vat);
        QFETCH(QStringList, amounts);
        // parse returns an optional, and every input in these rows parses, so it is dereferenced
        // directly.
        const InvoiceMath::LineAmounts a = InvoiceMath::line(*Decimal::parse(quantity), *Decimal::parse(fee),
                                                             *Decimal::parse(discount), *Decimal::parse(vat));
        const QStringList got = {a.total.toString(), a.afterDiscount.toString(), a.tax.toString(),
                                 a.grandTotal.toString()};
        QCOMPARE(got, amounts);
    }

    void totalsSumEveryColumn()
    {
        // At VAT 9: 2 × 1000 + 1 × 50 = 2050; the discounts 100 and an empty cell add to 100,
        // leaving 1950; 9% gives 175.5, so the grand total is 2125.5. Cells may be doubles, text
        // or null.
        const InvoiceMath::Totals t =
            InvoiceMath::totals(QList<InvoiceMath::LineCells>{{2.0, 1000.0, 100.0}, {1.0, QStringLiteral("50"), QVariant()},
                                                              // no quantity: no part in the totals
                                                              {QVariant(), 70.0, 5.0}},
                                *Decimal::parse(u"9"));
        QCOMPARE(t.total.toString(), QStringLiteral("2050"));
        QCOMPARE(t.discount.toString(), QStringLiteral("100"));
        QCOMPARE(t.afterDiscount.toString(), QStringLiteral("1950"));
        QCOMPARE(t.tax.toString(), QStringLiteral("175.5"));
        QCOMPARE(t.grandTotal.toString(), QStringLiteral("2125.5"));
    }

    void rials_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("rounded");
        // Halves round away from zero rather than to even, so 2.5 gives 3 and -2.5 gives -3, while
        // -0.3 rounds to zero.
        QTest::newRow("half up") << "1234567.5" << qint64(1234568);
        QTest::newRow("even half up too") << "2.5" << qint64(3);
        QTest::newRow("below half") << "2.4999" << qint64(2);
        QTest::newRow("negative half away from zero") << "-2.5" << qint64(-3);
        QTest::newRow("tiny negative is zero") << "-0.3" << qint64(0);
        QTest::newRow("large") << "999999999999.5" << qint64(1000000000000);
        // Floating point turned these into a rial more.
        QTest::newRow("six hundred million") << "600000000" << qint64(600000000);
        QTest::newRow("just under a half") << "10000000.499" << qint64(10000000);
        // 999999999999999.49 is the largest value in these rows that still rounds to fifteen
        // digits.
        QTest::newRow("largest") << "999999999999999.49" << qint64(999999999999999);
    }

    void rials()
    {
        QFETCH(QString, value);
        QFETCH(qint64, rounded);
        // rials returns an optional, and every row here yields a value.
        QCOMPARE(*InvoiceMath::rials(*Decimal::parse(value)), rounded);
    }

    void pastFifteenDigitsIsNoAmount()
    {
        // Half past fifteen nines would round to sixteen digits, so rials gives no value; an
        // invalid Decimal gives none either.
        QVERIFY(!InvoiceMath::rials(*Decimal::parse(u"999999999999999.5")));
        QVERIFY(!InvoiceMath::rials(Decimal::invalid()));
    }

    void rialWords()
    {
        // rialWords rounds first, so 1234567.5 reads as 1234568, and appends the rial unit. Zero
        // and -0.4, which rounds to zero, give the zero word; negatives and amounts past the
        // converter's range give its error text plus the unit.
        QCOMPARE(LineMath::rialWords(*Decimal::parse(u"1234567.5")),
                 AmountToWords(QStringLiteral("1234568")).trimmed() + QStringLiteral(" ریال"));
        QCOMPARE(LineMath::rialWords(Decimal::whole(2071)), QStringLiteral("دو هزار و هفتاد و يک ریال"));
        QCOMPARE(LineMath::rialWords(Decimal()), QStringLiteral("صفر ریال"));
        QCOMPARE(LineMath::rialWords(*Decimal::parse(u"-0.4")), QStringLiteral("صفر ریال"));
        QCOMPARE(LineMath::rialWords(Decimal::whole(-10)), AmountToWordsError + QStringLiteral(" ریال"));
        QCOMPARE(LineMath::rialWords(Decimal::whole(10000000000000000LL)), AmountToWordsError + QStringLiteral(" ریال"));
        QCOMPARE(LineMath::rialWords(Decimal::whole(651000000)),
                 AmountToWords(QStringLiteral("651000000")).trimmed() + QStringLiteral(" ریال"));
    }

    void readDecimal_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("value"); // empty: no number
        // A stored double 0.1 reads as exactly 0.1, not its binary expansion, and Persian digits
        // with separators read as 1250.5; trailing units, two points or blanks give no number.
        QTest::newRow("stored 0.1") << QVariant(0.1) << "0.1";
        QTest::newRow("Persian digits and separators") << QVariant(QStringLiteral("۱,۲۵۰.۵")) << "1250.5";
        QTest::newRow("stored large") << QVariant(999999999999999.0) << "999999999999999";
        QTest::newRow("text") << QVariant(QStringLiteral("12kg")) << "";
        QTest::newRow("two points") << QVariant(QStringLiteral("1.2.3")) << "";
        QTest::newRow("empty") << QVariant(QStringLiteral(" ")) << "";
    }

    void readDecimal()
    {
        QFETCH(QVariant, cell);
        QFETCH(QString, value);
        const std::optional<Decimal> read = Decimal::fromValue(cell);
        // An empty expected string stands for no value.
        QCOMPARE(read ? read->toString() : QString(), value);
    }

    void groupedText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Commas go every three digits of the whole part; the fraction is kept as it is, with the
        // sign in front.
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("under a thousand") << 171.0 << "171";
        QTest::newRow("thousands") << 2071.0 << "2,071";
        QTest::newRow("with a half") << 1234567.5 << "1,234,567.5";
        QTest::newRow("negative") << -1234.25 << "-1,234.25";
        QTest::newRow("millions exactly") << 3000000.0 << "3,000,000";
    }

    void groupedText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(LineMath::groupedText(value), text);
    }

    void readCell_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value");
        // read reports Empty for null or blank cells, Number with its value for doubles and for
        // digit text in Persian or Arabic-Indic script, and NotANumber otherwise.
        QTest::newRow("null") << QVariant() << int(LineMath::Cell::Empty) << 0.0;
        QTest::newRow("blanks") << QVariant(QStringLiteral("  ")) << int(LineMath::Cell::Empty) << 0.0;
        QTest::newRow("stored number") << QVariant(1500.5) << int(LineMath::Cell::Number) << 1500.5;
        QTest::newRow("Persian digits and separators")
            << QVariant(QStringLiteral("۱,۲۵۰")) << int(LineMath::Cell::Number) << 1250.0;
        QTest::newRow("Arabic-Indic digits") << QVariant(QStringLiteral("٣٠")) << int(LineMath::Cell::Number) << 30.0;
        QTest::newRow("text") << QVariant(QStringLiteral("12kg")) << int(LineMath::Cell::NotANumber) << 0.0;
    }

    void readCell()
    {
        QFETCH(QVariant, cell);
        QFETCH(int, kind);
        QFETCH(double, value);
        // Starting at -1 shows that read writes 0 for Empty and NotANumber cells instead of
        // leaving the output untouched.
        double read = -1;
        QCOMPARE(int(LineMath::read(cell, &read)), kind);
        QCOMPARE(read, value);
    }
};

// QTEST_MAIN runs every private slot as a test; the moc include builds the Q_OBJECT class declared
// here.
QTEST_MAIN(TestInvoiceMath)
#include "tst_invoicemath.moc"
