#include "util/AmountToWords.h"
#include "util/InvoiceMath.h"
#include "util/LineMath.h"

#include <QtTest>

class TestInvoiceMath : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void line_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QList<double>>("amounts"); // total, after discount, tax, grand total
        QTest::newRow("2 x 1000, discount 100, VAT 9") << 2.0 << 1000.0 << 100.0 << 9.0
                                                      << QList<double>{2000, 1900, 171, 2071};
        // Lines keep their fractions: only the footer rounds.
        QTest::newRow("fractions stay") << 3.0 << 333.5 << 0.0 << 9.5 << QList<double>{1000.5, 1000.5, 95.0475, 1095.5475};
        QTest::newRow("discount past the total") << 1.0 << 100.0 << 150.0 << 10.0 << QList<double>{100, -50, -5, -55};
    }

    void line()
    {
        QFETCH(double, quantity);
        QFETCH(double, fee);
        QFETCH(double, discount);
        QFETCH(double, vat);
        QFETCH(QList<double>, amounts);
        const InvoiceMath::LineAmounts a = InvoiceMath::line(quantity, fee, discount, vat);
        const QList<double> got = {a.total, a.afterDiscount, a.tax, a.grandTotal};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(got.at(i), amounts.at(i)); // fuzzy: fractions of a rial

    }

    void totalsSumEveryColumn()
    {
        const InvoiceMath::Totals t = InvoiceMath::totals(
            {{100, InvoiceMath::line(2, 1000, 100, 9)}, {0, InvoiceMath::line(1, 50, 0, 9)}});
        QCOMPARE(t.total, 2050.0);
        QCOMPARE(t.discount, 100.0);
        QCOMPARE(t.afterDiscount, 1950.0);
        QCOMPARE(t.tax, 175.5);
        QCOMPARE(t.grandTotal, 2125.5);
    }

    void roundRial_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("half up") << 1234567.5 << 1234568.0;
        QTest::newRow("even half up too") << 2.5 << 3.0;
        QTest::newRow("below half") << 2.4999 << 2.0;
        QTest::newRow("negative half away from zero") << -2.5 << -3.0;
        QTest::newRow("tiny negative is zero, not -0") << -0.3 << 0.0;
        // 0.1 + 0.2 + ... leaves a sum just under the half it stands for.
        QTest::newRow("half blurred by the sum") << (0.7 - 0.2) << 1.0;
        QTest::newRow("large") << 999999999999.5 << 1000000000000.0;
    }

    void roundRial()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(LineMath::roundRial(value), rounded);
        QVERIFY(!std::signbit(LineMath::roundRial(value)) || rounded < 0);
    }

    void rialWords()
    {
        QCOMPARE(LineMath::rialWords(1234567.5),
                 AmountToWords(QStringLiteral("1234568")).trimmed() + QStringLiteral(" ریال"));
        QCOMPARE(LineMath::rialWords(2071), QStringLiteral("دو هزار و هفتاد و يک ریال"));
        QCOMPARE(LineMath::rialWords(0), QStringLiteral("صفر ریال"));
        QCOMPARE(LineMath::rialWords(-0.4), QStringLiteral("صفر ریال"));
        QCOMPARE(LineMath::rialWords(-10), AmountToWordsError + QStringLiteral(" ریال"));
        QCOMPARE(LineMath::rialWords(1e16), AmountToWordsError + QStringLiteral(" ریال"));
    }

    void groupedText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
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
        double read = -1;
        QCOMPARE(int(LineMath::read(cell, &read)), kind);
        QCOMPARE(read, value);
    }
};

QTEST_MAIN(TestInvoiceMath)
#include "tst_invoicemath.moc"
