#include "util/NumberText.h"

#include <QtTest>

class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedNumberAsText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("12") << QVariant(12.0) << "12";
        QTest::newRow("12.5") << QVariant(12.5) << "12.5";
        QTest::newRow("300000") << QVariant(300000.0) << "300000";
        QTest::newRow("1500000") << QVariant(1500000.0) << "1500000";
        QTest::newRow("12345678") << QVariant(12345678.0) << "12345678";
        QTest::newRow("0.1+0.2") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("negative") << QVariant(-7.25) << "-7.25";
        QTest::newRow("zero") << QVariant(0.0) << "0";
        QTest::newRow("15 digits") << QVariant(999999999999999.0) << "999999999999999";
        QTest::newRow("1e15") << QVariant(1e15) << "1E15";
        QTest::newRow("integer") << QVariant(qlonglong(42)) << "42";
        QTest::newRow("text stays") << QVariant(QStringLiteral("12 ب")) << "12 ب";
    }

    void storedNumberAsText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText::fromValue(value), text);
    }

    void nullStaysNull()
    {
        QVERIFY(NumberText::fromValue(QVariant()).isNull());
        QVERIFY(NumberText::fromValue(QVariant(QMetaType(QMetaType::Double))).isNull());
        QVERIFY(NumberText::money(QVariant()).isEmpty());
    }

    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("999") << 999.0 << "999";
        QTest::newRow("1000") << 1000.0 << "1,000";
        QTest::newRow("12345678") << 12345678.0 << "12,345,678";
        QTest::newRow("half up") << 1234.5 << "1,235";
        QTest::newRow("half away from zero") << -1234.5 << "-1,235";
        QTest::newRow("0.5") << 0.5 << "1";
        QTest::newRow("below half") << 2.49 << "2";
    }

    void money()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText::money(value), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12" << true << 12.0;
        QTest::newRow("blanks") << " 12 " << true << 12.0;
        QTest::newRow("Persian digits") << "۱۲۳" << true << 123.0;
        QTest::newRow("Arabic-Indic digits") << "٤٥" << true << 45.0;
        QTest::newRow("separators") << "1,500,000" << true << 1500000.0;
        QTest::newRow("Persian separators") << "۱,۵۰۰" << true << 1500.0;
        QTest::newRow("decimal") << "12.5" << true << 12.5;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        bool parsed = false;
        QCOMPARE(NumberText::parse(text, &parsed), value);
        QCOMPARE(parsed, ok);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
