#include "util/HijriDate.h"

#include <QtTest>

class TestHijriDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void date_data()
    {
        QTest::addColumn<QDate>("gregorian");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("monthName");
        QTest::addColumn<QString>("dayName");

        // first day of a year
        QTest::newRow("2023-03-21") << QDate(2023, 3, 21) << "1402/01/01" << "فروردين" << "سه شنبه";
        // a day inside the year
        QTest::newRow("2021-01-01") << QDate(2021, 1, 1) << "1399/10/12" << "دي" << "جمعه";
        // last day of a 29-day Esfand
        QTest::newRow("2024-03-19") << QDate(2024, 3, 19) << "1402/12/29" << "اسفند" << "سه شنبه";
        // last day of a leap Esfand
        QTest::newRow("2021-03-20") << QDate(2021, 3, 20) << "1399/12/30" << "اسفند" << "شنبه";
        QTest::newRow("2021-03-21") << QDate(2021, 3, 21) << "1400/01/01" << "فروردين" << "يکشنبه";
        // a year starting on 20 March
        QTest::newRow("2024-03-20") << QDate(2024, 3, 20) << "1403/01/01" << "فروردين" << "چهارشنبه";
        // zero padding of month and day
        QTest::newRow("2023-03-25") << QDate(2023, 3, 25) << "1402/01/05" << "فروردين" << "شنبه";
        QTest::newRow("2023-03-27") << QDate(2023, 3, 27) << "1402/01/07" << "فروردين" << "دوشنبه";
        QTest::newRow("2023-03-23") << QDate(2023, 3, 23) << "1402/01/03" << "فروردين" << "پنج شنبه";
        // first day of month 7 (after six months of 31 days), and a day of month 10
        QTest::newRow("2023-09-23") << QDate(2023, 9, 23) << "1402/07/01" << "مهر" << "شنبه";
        QTest::newRow("2023-12-31") << QDate(2023, 12, 31) << "1402/10/10" << "دي" << "يکشنبه";
        // around 1 Farvardin against the official calendar, where a fixed day-79 rule drifts
        QTest::newRow("2025-03-20") << QDate(2025, 3, 20) << "1403/12/30" << "اسفند" << "پنج شنبه";
        QTest::newRow("2025-03-21") << QDate(2025, 3, 21) << "1404/01/01" << "فروردين" << "جمعه";
        QTest::newRow("2029-03-19") << QDate(2029, 3, 19) << "1407/12/29" << "اسفند" << "دوشنبه";
        QTest::newRow("2029-03-20") << QDate(2029, 3, 20) << "1408/01/01" << "فروردين" << "سه شنبه";
        QTest::newRow("2030-03-20") << QDate(2030, 3, 20) << "1408/12/30" << "اسفند" << "چهارشنبه";
        QTest::newRow("2030-03-21") << QDate(2030, 3, 21) << "1409/01/01" << "فروردين" << "پنج شنبه";
        QTest::newRow("2033-03-19") << QDate(2033, 3, 19) << "1411/12/29" << "اسفند" << "شنبه";
        QTest::newRow("2033-03-20") << QDate(2033, 3, 20) << "1412/01/01" << "فروردين" << "يکشنبه";
    }

    void date()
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
