#include "util/HijriDate.h"

#include <QtTest>

class TestHijriDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rule_data()
    {
        QTest::addColumn<QDate>("gregorian");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("monthName");
        QTest::addColumn<QString>("dayName");

        // day 80, first day of the year
        QTest::newRow("2023-03-21") << QDate(2023, 3, 21) << "1402/01/01" << "فروردين" << "سه شنبه";
        // day 1 after a Gregorian leap year: L = 366
        QTest::newRow("2021-01-01") << QDate(2021, 1, 1) << "1399/10/12" << "دي" << "جمعه";
        // day 79, G - 1 not leap: last day of month 12 (29 days)
        QTest::newRow("2024-03-19") << QDate(2024, 3, 19) << "1402/12/29" << "اسفند" << "سه شنبه";
        // day 79, G - 1 leap: month 12 has 30 days
        QTest::newRow("2021-03-20") << QDate(2021, 3, 20) << "1399/12/30" << "اسفند" << "شنبه";
        QTest::newRow("2021-03-21") << QDate(2021, 3, 21) << "1400/01/01" << "فروردين" << "يکشنبه";
        // leap year G: 20 March is day 80
        QTest::newRow("2024-03-20") << QDate(2024, 3, 20) << "1403/01/01" << "فروردين" << "چهارشنبه";
        // zero padding of month and day
        QTest::newRow("2023-03-25") << QDate(2023, 3, 25) << "1402/01/05" << "فروردين" << "شنبه";
        QTest::newRow("2023-03-27") << QDate(2023, 3, 27) << "1402/01/07" << "فروردين" << "دوشنبه";
        QTest::newRow("2023-03-23") << QDate(2023, 3, 23) << "1402/01/03" << "فروردين" << "پنج شنبه";
        // first day of month 7 (after six months of 31 days), and a day of month 10
        QTest::newRow("2023-09-23") << QDate(2023, 9, 23) << "1402/07/01" << "مهر" << "شنبه";
        QTest::newRow("2023-12-31") << QDate(2023, 12, 31) << "1402/10/10" << "دي" << "يکشنبه";
    }

    void rule()
    {
        QFETCH(QDate, gregorian);
        QFETCH(QString, date);
        QFETCH(QString, monthName);
        QFETCH(QString, dayName);

        THijriDate hijri;
        hijri.CalcHijriDate(gregorian);
        QCOMPARE(hijri.HijriDate(), date);
        QCOMPARE(hijri.HijriYear(), date.left(4).toInt());
        QCOMPARE(hijri.HijriMonth(), date.mid(5, 2).toInt());
        QCOMPARE(hijri.HijriDay(), date.mid(8, 2).toInt());
        QCOMPARE(hijri.HijriMonthName(), monthName);
        QCOMPARE(hijri.HijriDayName(), dayName);
    }

    void everyDayOfTenYearsIsAValidText()
    {
        QString previous;
        for (QDate day(2016, 1, 1); day <= QDate(2026, 12, 31); day = day.addDays(1)) {
            const QString text = THijriDate::DateText(day);
            QCOMPARE(text.size(), 10);
            QVERIFY2(text > previous, qPrintable(text)); // text order is date order
            const int month = text.mid(5, 2).toInt();
            const int d = text.mid(8, 2).toInt();
            QVERIFY(month >= 1 && month <= 12);
            QVERIFY(d >= 1 && d <= (month <= 6 ? 31 : 30));
            previous = text;
        }
    }

    void executeGivesToday()
    {
        THijriDate hijri;
        hijri.Execute();
        QCOMPARE(hijri.HijriDate(), THijriDate::DateText(QDate::currentDate()));
    }
};

QTEST_GUILESS_MAIN(TestHijriDate)
#include "tst_hijridate.moc"
